#!/usr/bin/env python3
"""Rewrites one node's record of a USERNET.DAT of either layout in place, as a PCBoard node
does: the fields not given keep what the record holds. For scripted runs of the monitor and
for trying out a status by hand, e.g.  set_node.py demo/board/PCB/MAIN/USERNET.DAT 7 --status P"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pcboard_files as pcb  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("usernet", help="the node status file")
    parser.add_argument("node", type=int, help="node number, from 1")
    parser.add_argument("--status", help="status code (two characters at most; one letter in "
                                         "a 15.x file)")
    parser.add_argument("--active", help="node active field; an empty text marks it off")
    parser.add_argument("--name", help="caller name")
    parser.add_argument("--city", help="caller city")
    parser.add_argument("--operation", help="what the node is at (15.x only)")
    parser.add_argument("--message", help="a broadcast message (15.x only)")
    args = parser.parse_args()
    nodes = pcb.read_nodes(args.usernet)
    if not 1 <= args.node <= len(nodes):
        parser.error("node %d is not in %s (%d nodes)" % (args.node, args.usernet, len(nodes)))
    given = (args.status, args.active, args.name, args.city, args.operation, args.message)
    fields = [old if new is None else new for old, new in zip(nodes[args.node - 1], given)]
    pcb.write_node(args.usernet, args.node, *fields)


if __name__ == "__main__":
    main()
