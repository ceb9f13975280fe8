// The selected node and the window of node lines on the node monitor screen, and how the
// navigation keys move them.
#pragma once

#include "platform/codecs/key.h"

namespace bellwort {

struct NodeSelection {
  int nodes = 1;     // N
  int window = 1;    // V, the node lines the screen shows
  int selected = 1;  // S
  int first = 1;     // F
  int last = 1;      // L, always first + window - 1

  // The window follows the selection down when it falls below it; it never moves up here.
  void keepInView();
};

// Acts on UP, DOWN, PAGE UP, PAGE DOWN, HOME and END. False for any other key, and for UP
// on node 1 and DOWN on the last node, which change nothing (the caller rings the bell).
bool Navigate(NodeSelection& selection, Key key);

}  // namespace bellwort
