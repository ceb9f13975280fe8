/*
 * Binds the ALSA functions at run time and hands out their table only when every one was found;
 * otherwise LoadAlsa() returns nullptr and puts the reason in why.
 */
#include "platform/devices/alsa_library.h"

#include "platform/devices/shared_library.h"

namespace bellwort {

namespace {

struct LoadedAlsa {
  SharedLibrary library{kAlsaLibrary};
  AlsaLibrary table{};
  bool complete = false;

  LoadedAlsa() {
    AlsaLibrary& t = table;
    // The chain stops at the first failure, leaving later entries unbound, so complete must be
    // checked before the table is used.
    complete = library.loaded() && library.bind(t.setErrorHandler, "snd_lib_error_set_handler") &&
               library.bind(t.open, "snd_pcm_open") &&
               library.bind(t.setParams, "snd_pcm_set_params") &&
               library.bind(t.close, "snd_pcm_close") && library.bind(t.writei, "snd_pcm_writei") &&
               library.bind(t.recover, "snd_pcm_recover") &&
               library.bind(t.drain, "snd_pcm_drain") && library.bind(t.prepare, "snd_pcm_prepare");
  }
};

}  // namespace

const AlsaLibrary* LoadAlsa(std::string& why) {
  // Loaded once: a library that failed to load is not looked for again in this run.
  static const LoadedAlsa loaded;
  // The table is static, so the pointer stays valid after return.
  if (loaded.complete) return &loaded.table;
  why = std::string("ALSA sound needs ") + kAlsaLibrary +
        " (Debian package libasound2): " + loaded.library.error();
  return nullptr;
}

}  // namespace bellwort
