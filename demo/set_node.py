#!/usr/bin/env python3
"""Rewrites one node's record of a USERNET.DAT in place, as a PCBoard node does: the fields
not given keep what the record holds. For scripted runs of the monitor and for trying out a
status by hand, e.g.  set_node.py demo/board/PCB/MAIN/USERNET.DAT 7 --status P"""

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
    parser.add_argument("--status", help="status code (two characters at most)")
    parser.add_argument("--active", help="node active field; an empty text marks it off")
    parser.add_argument("--name", help="caller name")
    parser.add_argument("--city", help="caller city")
    args = parser.parse_args()
    records = pcb.read_node_records(args.usernet)
    if not 1 <= args.node <= len(records):
        parser.error("node %d is not in %s (%d nodes)" % (args.node, args.usernet,
                                                           len(records)))
    status, active, name, city = pcb.decode_node_record(records[args.node - 1])
    record = pcb.node_record(
        status if args.status is None else args.status,
        active if args.active is None else args.active,
        name if args.name is None else args.name,
        city if args.city is None else args.city)
    pcb.write_node_record(args.usernet, args.node, record)


if __name__ == "__main__":
    main()
