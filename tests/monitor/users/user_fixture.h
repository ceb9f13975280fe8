// Shared by the tests of the user records and the user viewer: user and index records built
// byte by byte, and a board with a users file and a name index on the test platform.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "monitor/state/program_values.h"
#include "monitor/users/user_statistics.h"
#include "testkit/fake_platform.h"

namespace bellwort::testing {

// Puts bytes at an offset of a record under construction.
inline void Put(std::string& record, std::size_t offset, std::string_view bytes) {
  record.replace(offset, bytes.size(), bytes);
}

inline std::string Padded(std::string_view text, std::size_t width) {
  std::string out(text);
  out.resize(width, ' ');
  return out;
}

// A user record with every field the screen shows set; the name is the caller's choice.
inline std::string UserBytes(std::string_view name, int security = 20) {
  std::string r(400, '\0');
  Put(r, 0, Padded(name, 25));
  Put(r, 25, Padded("TUCSON, AZ", 24));
  Put(r, 49, Padded("SECRET", 12));
  Put(r, 61, "602-555-1212 ");
  Put(r, 74, "602-555-3434 ");
  Put(r, 87, "910412");
  Put(r, 93, "13:45");
  Put(r, 98, "Y");
  Put(r, 99, "Z");
  Put(r, 101, "901231");
  Put(r, 107, std::string(1, static_cast<char>(security)));
  Put(r, 108, std::string("\x2A\x00", 2));            // 42
  Put(r, 110, std::string(1, '\x17'));                // 23
  Put(r, 111, std::string("\x39\x30", 2));            // 12345
  Put(r, 113, std::string("\xFF\xFF", 2));            // 65535
  Put(r, 115, std::string("\0\0\0\0\0\0\0\x81", 8));  // 1
  Put(r, 123, Padded("FIRST COMMENT", 30));
  Put(r, 153, Padded("SECOND COMMENT", 30));
  Put(r, 183, std::string("\x3C\x00", 2));  // 60
  Put(r, 185, "921231");
  Put(r, 191, std::string(1, '\x0A'));
  Put(r, 208, std::string("\0\0\0\0\x38\xB4\x16\x95", 8));  // 1234567
  Put(r, 216, std::string("\0\0\0\0\0\0\0\x80", 8));        // 0.5
  Put(r, 224, "N");
  Put(r, 398, std::string("\x05\x00", 2));
  return r;
}

// One index record: the 16-bit record number, then the name filled to 25 with blanks.
inline std::string IndexRecord(int number, std::string_view name) {
  std::string record;
  record.push_back(static_cast<char>(number & 0xFF));
  record.push_back(static_cast<char>((number >> 8) & 0xFF));
  record += name;
  record.resize(27, ' ');
  return record;
}

// A board whose users file holds records named "USER 1", "USER 2", ... unless given others.
struct Board {
  FakePlatform fake;
  ProgramValues values;
  explicit Board(int records = 10) {
    values.config.line(config_line::kIndexDirectory) = "C:\\PCB\\MAIN\\";
    values.config.line(config_line::kUsersFile) = "C:\\PCB\\MAIN\\USERS";
    std::string users;
    for (int i = 1; i <= records; ++i) users += UserBytes("USER " + std::to_string(i));
    fake.writeFile("PCB/MAIN/USERS", users);
    index("U", IndexRecord(1, "USER 1") + IndexRecord(5, "USER 5") + IndexRecord(0, "USER ZERO") +
                   IndexRecord(40000, "USER HIGH") + IndexRecord(500, "USER STALE"));
  }
  void index(const std::string& letter, const std::string& records) {
    fake.writeFile("PCB/MAIN/PCBNDX." + letter, records);
  }
  void appendUser(const std::string& name) {
    fake.writeFile("PCB/MAIN/USERS", fake.readFile("PCB/MAIN/USERS") + UserBytes(name));
  }
  void f10(const std::string& caller) {
    values.callerNameForF10 = caller;
    ShowCallerStatistics(fake.platform(), values);
  }
  void ctrlF1() { ShowUserByName(fake.platform(), values); }
  VideoMemory& video() { return fake.video(); }
  std::string recordLine() { return video().text(2, 55, 20); }
  // Checks the screen from inside the script, while the program waits for the next key.
  void check(std::function<void()> look) { fake.keys.push(Action{std::move(look)}); }
  void press(Key key) { fake.keys.push(key); }
};

}  // namespace bellwort::testing
