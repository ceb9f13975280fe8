/*
 * Moves the selected node for a navigation key and shifts the window just far enough to show it.
 * The window is changed through two helpers that set one end and work out the other, which keeps
 * its length fixed. The caller must keep the window no larger than the node count, or PAGE DOWN
 * and END would reach past the nodes.
 */
#include "monitor/nodemon/node_selection.h"

#include <algorithm>

namespace bellwort {

namespace {

void StartWindowAt(NodeSelection& s, int first) {
  s.first = first;
  s.last = first + s.window - 1;
}

void EndWindowAt(NodeSelection& s, int last) {
  s.last = last;
  s.first = last - s.window + 1;
}

}  // namespace

void NodeSelection::keepInView() {
  if (last < selected) EndWindowAt(*this, selected);
}

bool Navigate(NodeSelection& s, Key key) {
  if (!key.isExtended()) return false;
  switch (key.scan) {
    case keys::kUp:
      if (s.selected <= 1) return false;
      --s.selected;
      if (s.selected < s.first) StartWindowAt(s, s.selected);
      return true;
    case keys::kDown:
      if (s.selected >= s.nodes) return false;
      ++s.selected;
      if (s.selected > s.last) EndWindowAt(s, s.selected);
      return true;
    case keys::kPageUp:
      if (s.selected != s.first) {
        s.selected = s.first;
      } else {
        // With 18 lines showing 19 to 36, PAGE UP from 25 goes to 19; the next goes to 1 and shows
        // 1 to 18.
        s.selected = std::max(s.selected - s.window, 1);
        StartWindowAt(s, s.selected);
      }
      return true;
    case keys::kPageDown:
      if (s.selected != s.last) {
        s.selected = s.last;
      } else {
        // Of 40 nodes, 36 on the bottom line goes to 40, showing 23 to 40.
        s.selected = std::min(s.selected + s.window, s.nodes);
        EndWindowAt(s, s.selected);
      }
      return true;
    case keys::kHome:
      s.selected = 1;
      StartWindowAt(s, 1);
      return true;
    case keys::kEnd:
      s.selected = s.nodes;
      EndWindowAt(s, s.nodes);
      return true;
    default: return false;
  }
}

}  // namespace bellwort
