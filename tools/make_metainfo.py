#!/usr/bin/python3
"""Writes the program's AppStream metainfo from its template, with the releases taken from NEWS, so
that the software centres' release history is the one the program's NEWS gives.

usage: make_metainfo.py <metainfo.xml.in> <NEWS> <desktop id> <output.xml>

NEWS holds one block per version: a line "ネモリア <version> (<YYYY-MM-DD>)", then its changes, each
"- " and its continuation lines indented.
"""
import re
import sys
from xml.sax.saxutils import escape


def releases(news):
    found = []
    for line in news.splitlines():
        heading = re.fullmatch(r"ネモリア (\S+) \((\d{4}-\d{2}-\d{2})\)", line)
        if heading:
            found.append((heading.group(1), heading.group(2), []))
        elif line.startswith("- ") and found:
            found[-1][2].append(line[2:].strip())
        elif line.startswith("  ") and found and found[-1][2]:
            found[-1][2][-1] += " " + line.strip()
        elif line.strip():
            sys.exit("make_metainfo.py: NEWS: a line outside the expected layout: " + line)
    if not found:
        sys.exit("make_metainfo.py: NEWS names no release")
    blocks = []
    for version, date, changes in found:
        items = "".join("          <li>%s</li>\n" % escape(change) for change in changes)
        blocks.append('    <release version="%s" date="%s">\n      <description>\n        <ul>\n%s'
                      "        </ul>\n      </description>\n    </release>" % (version, date, items))
    return "\n".join(blocks)


def main(template, news, desktop_id, output):
    with open(template, encoding="utf-8") as file:
        text = file.read()
    with open(news, encoding="utf-8") as file:
        text = text.replace("@NEMORIA_RELEASES@", releases(file.read()))
    with open(output, "w", encoding="utf-8") as file:
        file.write(text.replace("@NEMORIA_APP_ID@", desktop_id))


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
