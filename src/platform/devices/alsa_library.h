// The part of libasound the sound card speaker calls, loaded at its first use (see
// shared_library.h). The table is filled once per process and kept until it ends.
#pragma once

#include <alsa/asoundlib.h>

#include <string>

namespace bellwort {

inline constexpr char kAlsaLibrary[] = "libasound.so.2";

struct AlsaLibrary {
  decltype(&::snd_lib_error_set_handler) setErrorHandler;
  decltype(&::snd_pcm_open) open;
  decltype(&::snd_pcm_set_params) setParams;
  decltype(&::snd_pcm_close) close;
  decltype(&::snd_pcm_writei) writei;
  decltype(&::snd_pcm_recover) recover;
  decltype(&::snd_pcm_drain) drain;
  decltype(&::snd_pcm_prepare) prepare;
};

// The loaded library, or nullptr with why set to a message naming the library.
const AlsaLibrary* LoadAlsa(std::string& why);

}  // namespace bellwort
