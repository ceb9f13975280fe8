// The files the page loads from the program itself: its script and its style sheet.
#pragma once

#include <optional>
#include <string_view>

namespace bellwort {

struct WebAsset {
  std::string_view contentType;
  std::string_view body;
};

// The asset served at a path such as /app.js.
std::optional<WebAsset> FindWebAsset(std::string_view path);

}  // namespace bellwort
