// One node status record of either layout turned into the node's texts, and each layout's
// descriptor. Each layout keeps its own table of status letters: several letters mean one
// thing to the 53-byte records and another to 15.x (N, R, S, W, X).
#include <algorithm>
#include <cstdint>
#include <optional>

#include "monitor/nodemon/node_status_records.h"
#include "toolkit/basic_rules.h"

namespace bellwort {

namespace {

// A text's place in a record, counted in bytes from 0: {4, 25} covers bytes 4 to 28, so the next
// field can start at 29.
struct Field {
  std::size_t offset;
  std::size_t width;
};

// The 53-byte record: texts padded with blanks.
constexpr Field kStatusCode53{0, 2};
constexpr Field kNodeActive53{2, 2};
// The four fields adjoin and fill the record: 2 + 2 = 4, 4 + 25 = 29, 29 + 24 = 53. Changing one
// width moves every field after it.
constexpr Field kCallerName53{4, 25};
constexpr Field kCallerCity53{29, 24};

// The 15.x record: numbers little-endian, texts ended by a NUL.
constexpr std::size_t kStatus15 = 0;
constexpr std::size_t kMailWaiting15 = 1;
constexpr std::size_t kPager15 = 2;
// The texts adjoin as well: 4 + 26 = 30, 30 + 25 = 55, 55 + 49 = 104, 104 + 80 = 184, where the
// channel byte stands. The last update takes bytes 185 to 188, the highest that are read.
constexpr Field kName15{4, 26};
constexpr Field kCity15{30, 25};
constexpr Field kOperation15{55, 49};
constexpr Field kMessage15{104, 80};
constexpr std::size_t kPagerChannel15 = 184;
constexpr std::size_t kLastUpdate15 = 185;

// A record cut short gives an empty or shortened field instead of an exception: substr throws when
// the offset lies past the end, and clips the width by itself.
std::string_view BytesOf(std::string_view record, Field field) {
  if (field.offset >= record.size()) return {};
  return record.substr(field.offset, field.width);
}

std::string BlankPadded(std::string_view record, Field field) {
  return TrimRight(BytesOf(record, field));
}

// A C string: what follows its NUL is whatever the buffer held before and never shown.
std::string NulEnded(std::string_view record, Field field) {
  std::string_view text = BytesOf(record, field);
  // Without a NUL, find gives npos and substr keeps the whole field, so a text that fills its
  // width needs no terminator.
  text = text.substr(0, text.find('\0'));
  return TrimRight(text);
}

// A byte past the record's end reads as 0. The cast keeps bytes from 128 up positive where char is
// signed.
unsigned ByteAt(std::string_view record, std::size_t offset) {
  return offset < record.size() ? static_cast<unsigned char>(record[offset]) : 0U;
}

// Starts at the highest byte and works down: the bytes 52, 18 give 18 * 256 + 52 = 4660. Four
// bytes always fit the 64-bit result, so it is never negative.
std::int64_t LittleEndian(std::string_view record, std::size_t offset, int width) {
  std::int64_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    value = value * 256 + ByteAt(record, offset + static_cast<std::size_t>(i));
  }
  return value;
}

struct LetterText {
  std::string_view code;
  std::string_view text;
};

// The entry with the empty code serves a blank status field, because StatusCode trims before the
// lookup.
constexpr LetterText kTexts53[] = {
    {"A", " Available for Chat"},  {"D", " In a DOOR"},
    {"E", " Entering a Message"},  {"G", " Group Chat"},
    {"L", " Logoff Pending"},      {"N", " Node Chat"},
    {"O", " Logging Into System"}, {"P", " Paging the Sysop"},
    {"R", " Chat Request Sent"},   {"S", " Filling Out A Script"},
    {"T", " Transferring a File"}, {"U", " Unavailable for Chat"},
    {"X", " Drop to DOS Pending"}, {"W", " Waiting For Node To Chat"},
    {"", " No caller online"},     {"C", " Chatting with SYSOP"},
};

// Meanings longer than 25 characters are shortened; those both layouts share read alike.
constexpr LetterText kTexts15[] = {
    {" ", " No caller online"},
    {"A", " Available for Chat"},
    {"B", " Remote Drop to DOS"},
    {"C", " Chatting with SYSOP"},
    {"D", " Out to DOS - in a Door"},
    {"E", " Entering a Message"},
    {"F", " Viewing a File"},
    {"G", " Group Chat"},
    {"H", " Handling Mail"},
    {"L", " Logoff Pending"},
    {"M", " Received Broadcast Msg"},
    {"N", " Running Event"},
    {"O", " Logging Into System"},
    {"P", " Paging the Sysop"},
    {"R", " Recycle BBS"},
    {"S", " Answering Questionnaire"},
    {"T", " Transferring a File"},
    {"U", " Unavailable for Chat"},
    {"W", " Drop to DOS After Logoff"},
    {"X", " Drop to DOS Now"},
};

// An empty result means the code is unknown. That works only while no table entry has an empty
// text.
template <std::size_t n>
std::string_view TextFor(const LetterText (&table)[n], std::string_view code) {
  for (const LetterText& entry : table) {
    if (entry.code == code) return entry.text;
  }
  return {};
}

constexpr std::string_view kInactive = " (Inactive Node)";

// Without a name the column is all blanks and the city is ignored. With one, ANN and OSLO give "
// ANN (OSLO)", fitted to the same width.
std::string CallerTextFor(const std::string& name, const std::string& city) {
  if (name.empty()) return std::string(kCallerTextWidth, ' ');
  return FitWidth(" " + name + " (" + city + ")", kCallerTextWidth);
}

constexpr int kFirstVersion15 = 150;
constexpr int kLastVersion15 = 159;

// Unlike ByteAt this checks no bounds: the caller must know that offset + 1 lies inside bytes.
// Recognise15 tests the length of the head first.
int Word(std::string_view bytes, std::size_t offset) {
  return static_cast<unsigned char>(bytes[offset]) +
         256 * static_cast<unsigned char>(bytes[offset + 1]);
}

// Never turns a file down, so it cannot tell the layouts apart: the node count comes from the size
// alone and the rest of the shape keeps its defaults.
std::optional<NodeFileShape> Recognise53(std::string_view /*head*/, std::int64_t fileSize) {
  NodeFileShape shape;
  shape.nodes = NodeCountFor(fileSize);
  return shape;
}

// Accepts a file only when the version, node count and record size in its header are plausible and
// the file is long enough for everything they claim.
std::optional<NodeFileShape> Recognise15(std::string_view head, std::int64_t fileSize) {
  if (head.size() < kNodeFileHeaderSize) return std::nullopt;
  const int version = Word(head, 0);
  const int numOfNodes = Word(head, 2);
  const int sizeOfRec = Word(head, 4);
  if (version < kFirstVersion15 || version > kLastVersion15 || numOfNodes == 0 ||
      sizeOfRec < static_cast<int>(kPcboard15RecordSize)) {
    return std::nullopt;
  }
  // One bit per node, rounded up to whole bytes: 10 nodes need (10 + 7) / 8 = 2 bytes. Two such
  // maps stand between the header and the records, attention first, then up.
  const std::size_t mapBytes = (static_cast<std::size_t>(numOfNodes) + 7) / 8;
  const std::size_t recordsOffset = kNodeFileHeaderSize + 2 * mapBytes;
  const std::size_t needed =
      recordsOffset + static_cast<std::size_t>(numOfNodes) * static_cast<std::size_t>(sizeOfRec);
  // A 53-byte file whose first record happens to read as a header is longer than it claims
  // only by chance; one whose claimed sizes do not fit is taken for what it is.
  if (fileSize < 0 || static_cast<std::uint64_t>(fileSize) < needed) return std::nullopt;
  NodeFileShape shape;
  shape.layout = NodeFileLayout::kPcboard15;
  // Only the number of nodes shown is capped. The map sizes and offsets above rest on the count
  // the header states, which mappedNodes keeps, since a capped count would misplace the records.
  shape.nodes = std::min(numOfNodes, kMostNodes);
  // The step from record to record is the file's own, so records longer than the known fields are
  // accepted.
  shape.recordSize = static_cast<std::size_t>(sizeOfRec);
  shape.attentionOffset = kNodeFileHeaderSize;
  shape.upOffset = kNodeFileHeaderSize + mapBytes;
  shape.recordsOffset = recordsOffset;
  shape.mappedNodes = numOfNodes;
  return shape;
}

// Gives DecodeRecord53 the signature the descriptor asks for; this layout has no bit maps, so both
// bits are ignored.
NodeStatus Decode53(std::string_view record, bool /*upBit*/, bool /*attentionBit*/) {
  return DecodeRecord53(record);
}

std::string StatusCode15(std::string_view record) {
  const char status = static_cast<char>(ByteAt(record, kStatus15));
  return TrimRight(std::string_view(&status, 1));
}

std::string CallerName15(std::string_view record) {
  return NulEnded(record, kName15);
}

// A record filled with emptyByte must decode as an inactive node without a caller: blanks leave
// the node-active field empty here, as a NUL status does in the 15.x layout.
constexpr NodeRecordLayout kLayout53{
    .layout = NodeFileLayout::kRecords53,
    .name = "53-byte",
    .showsActivity = false,
    .emptyByte = ' ',
    .heldWhole = true,
    .recognise = Recognise53,
    .decode = Decode53,
    .statusCode = StatusCode,
    .callerName = CallerName,
};

constexpr NodeRecordLayout kLayout15{
    .layout = NodeFileLayout::kPcboard15,
    .name = "15.x",
    .showsActivity = true,
    .emptyByte = '\0',
    .heldWhole = false,
    .recognise = Recognise15,
    .decode = DecodePcboard15Record,
    .statusCode = StatusCode15,
    .callerName = CallerName15,
};

}  // namespace

// The reference is to a constant that lasts as long as the program, so callers may keep it. Any
// value but kPcboard15 gets the 53-byte descriptor.
const NodeRecordLayout& LayoutDescriptor(NodeFileLayout layout) {
  return layout == NodeFileLayout::kPcboard15 ? kLayout15 : kLayout53;
}

// Trimming matters to the alerts, which compare the code with "P" and "C" and would miss a letter
// still followed by its padding blank.
std::string StatusCode(std::string_view record) {
  return BlankPadded(record, kStatusCode53);
}
std::string NodeActiveField(std::string_view record) {
  return BlankPadded(record, kNodeActive53);
}
std::string CallerName(std::string_view record) {
  return BlankPadded(record, kCallerName53);
}
std::string CallerCity(std::string_view record) {
  return BlankPadded(record, kCallerCity53);
}

// The node-active field is tested first, so a letter left in an inactive node's record is not
// shown. A code of "12" is in no table and gives " Chatting with Node 12".
std::string StatusText(std::string_view record) {
  if (NodeActiveField(record).empty()) return FitWidth(kInactive, kStatusTextWidth);
  const std::string code = StatusCode(record);
  const std::string_view known = TextFor(kTexts53, code);
  // Any other code is the number of the node this one chats with.
  const std::string text = known.empty() ? " Chatting with Node " + code : std::string(known);
  return FitWidth(text, kStatusTextWidth);
}

std::string CallerText(std::string_view record) {
  return CallerTextFor(CallerName(record), CallerCity(record));
}

std::string Pcboard15StatusText(char status) {
  if (status == '\0') return FitWidth(kInactive, kStatusTextWidth);
  // The byte is looked up untrimmed, which is why the 15.x table lists a blank as " " where the
  // 53-byte table has an empty code.
  const std::string_view known = TextFor(kTexts15, std::string_view(&status, 1));
  // A letter of a later version, or a damaged byte: shown as it is, never as another state.
  const std::string text =
      known.empty() ? " Unknown Status " + std::string(1, status) : std::string(known);
  return FitWidth(text, kStatusTextWidth);
}

NodeStatus DecodeRecord53(std::string_view record) {
  NodeStatus node;
  node.statusCode = StatusCode(record);
  node.statusText = StatusText(record);
  node.callerName = CallerName(record);
  node.callerCity = CallerCity(record);
  node.callerText = CallerTextFor(node.callerName, node.callerCity);
  node.up = !NodeActiveField(record).empty();
  return node;
}

// Texts and numbers are filled in for a node that is down too, so callers must look at up to tell
// whether it is active.
NodeStatus DecodePcboard15Record(std::string_view record, bool upBit, bool attentionBit) {
  NodeStatus node;
  const char status = static_cast<char>(ByteAt(record, kStatus15));
  // Both signs are needed: a set bit with a NUL status, or a letter with the bit clear, counts as
  // inactive. The status code still follows the byte alone.
  node.up = upBit && status != '\0';
  node.statusCode = TrimRight(std::string_view(&status, 1));
  node.statusText = node.up ? Pcboard15StatusText(status) : FitWidth(kInactive, kStatusTextWidth);
  node.callerName = NulEnded(record, kName15);
  node.callerCity = NulEnded(record, kCity15);
  node.callerText = CallerTextFor(node.callerName, node.callerCity);
  node.operation = NulEnded(record, kOperation15);
  node.message = NulEnded(record, kMessage15);
  node.attention = attentionBit;
  node.mailWaiting = ByteAt(record, kMailWaiting15) != 0;
  node.pager = static_cast<int>(LittleEndian(record, kPager15, 2));
  node.pagerChannel = static_cast<int>(ByteAt(record, kPagerChannel15));
  // Four bytes reach 4294967295, more than a 32-bit int holds, so this one is not narrowed as the
  // pager's two bytes are.
  node.lastUpdate = LittleEndian(record, kLastUpdate15, 4);
  return node;
}

}  // namespace bellwort
