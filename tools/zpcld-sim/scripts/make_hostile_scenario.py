#!/usr/bin/env python3
"""Writes a hostile variant of a scenario: every fileset's description names
files and network shares in the ways an HTML reader might follow (background
attributes, CSS urls, linked style sheets, imports, deep nesting), and every
icon is an SVG document whose image points at a file. (An icon address that
is not a web address fails the whole catalogue read, so none is used here.) A careful kiosk shows
the texts and the placeholder icon and opens none of them.

    make_hostile_scenario.py SCENARIO TRAP_FOLDER OUTPUT
"""
import base64
import json
import sys


def hostile_descriptions(trap):
    return [
        f'<body background="{trap}/background.png"><p>Background file</p></body>',
        '<table background="//trap.example/share/background.png"><tr><td>UNC background</td></tr></table>',
        f'<p style="background-image: url(\'file://{trap}/css-url.png\')">CSS url</p>',
        f'<link rel="stylesheet" href="{trap}/linked.css"><p>Linked style sheet</p>',
        f'<style>@import url("{trap}/imported.css");</style><p>Imported style sheet</p>',
        '<body background="/dev/zero"><p>Endless background</p></body>',
        '<table><tr><td>' * 8000 + 'Deep tables' + '</td></tr></table>' * 8000,
        '<p>' + 'Long text. ' * 100000 + '</p>',
    ]


def svg_icon(trap):
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           f'width="48" height="48"><image xlink:href="file://{trap}/icon.png" width="48" height="48"/></svg>')
    return base64.b64encode(svg.encode()).decode()


def main():
    source, trap, output = sys.argv[1:4]
    with open(source) as text:
        scenario = json.load(text)
    descriptions = hostile_descriptions(trap)
    for index, fileset in enumerate(scenario["state"]["fileset"]):
        info = fileset.setdefault("kioskInfo", {})
        info["description"] = descriptions[index % len(descriptions)]
        info["iconData"] = svg_icon(trap)
    # No restart prompt in front of the catalogue.
    scenario.pop("rebootStatus", None)
    with open(output, "w") as text:
        json.dump(scenario, text)


if __name__ == "__main__":
    main()
