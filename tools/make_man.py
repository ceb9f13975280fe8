#!/usr/bin/env python3
"""Turns a man page template into roff, taking the page's ENVIRONMENT and EXIT STATUS
sections from the program's own --help, so that the page and the program never disagree.

    make_man.py TEMPLATE PROGRAM OUTPUT VERSION

In the template a line "@ENVIRONMENT@" becomes the settings of the help's "Environment"
section, "@EXIT_STATUS@" the entries of its "Exit status" section, "@SECTION:Title@" those of
the section whose title begins with Title, and "@VERSION@" anywhere
the suite's version.
"""

import gzip
import re
import subprocess
import sys


def escape(text: str) -> str:
    """Text for roff: backslashes shown as such, hyphens as minus signs in options."""
    text = text.replace("\\", "\\e")
    text = re.sub(r"(?<![\w])-(?=[\w-])", r"\\-", text)
    return text


def sections(help_text: str) -> dict:
    """The help's sections by their first line ("Environment", "Exit status")."""
    found = {}
    for block in help_text.split("\n\n"):
        lines = block.split("\n")
        title = lines[0].split(" (")[0].rstrip(":")
        found[title] = lines[1:]
    return found


def entries(lines: list, text_column: int) -> list:
    """(term, text) pairs: a term stands at column 3, its text from text_column on and on
    the indented lines after it."""
    result = []
    for line in lines:
        if not line.strip():
            continue
        if line.startswith("  ") and not line.startswith("   "):
            body = line[2:]
            if len(line) > text_column and line[text_column - 1] != " " and \
                    line[text_column - 2] == " ":
                term, text = line[2:text_column - 1].strip(), line[text_column - 1:].strip()
            else:
                parts = re.split(r"\s{2,}", body.strip(), maxsplit=1)
                term, text = parts[0], parts[1] if len(parts) > 1 else ""
            result.append([term, text])
        elif result:
            result[-1][1] = (result[-1][1] + " " + line.strip()).strip()
    return result


def roff(pairs: list) -> str:
    out = []
    for term, text in pairs:
        text = escape(text)
        if text.startswith((".", "'")):
            text = "\\&" + text
        out += [".TP", "\\fB" + escape(term) + "\\fR", text]
    return "\n".join(out)


def main() -> int:
    template, program, output, version = sys.argv[1:5]
    help_text = subprocess.run([program, "--help"], check=True, capture_output=True,
                               text=True).stdout
    found = sections(help_text)
    environment = entries(found.get("Environment", []), 25)
    exit_status = entries(found.get("Exit status", []), 0)
    page = []
    for line in open(template, encoding="utf-8").read().split("\n"):
        marker = {"@ENVIRONMENT@": environment, "@EXIT_STATUS@": exit_status}.get(line)
        if line.startswith("@SECTION:") and line.endswith("@"):
            wanted = line[len("@SECTION:"):-1]
            marker = entries(next((body for title, body in found.items()
                                   if title.startswith(wanted)), []), 0)
        if marker is not None and not marker:
            print(f"{program} --help has no section for {line}", file=sys.stderr)
            return 1
        if marker is not None:
            page.append(roff(marker))
        else:
            page.append(line.replace("@VERSION@", version))
    text = "\n".join(page)
    with open(output, "w", encoding="utf-8") as out:
        out.write(text)
    # Compressed the way Debian installs man pages, with no time stamp inside.
    with open(output + ".gz", "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, mtime=0, compresslevel=9) as out:
            out.write(text.encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
