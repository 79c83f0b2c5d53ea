#!/usr/bin/env python3
"""Binds every Markdown file in a folder and says how each book came out.

For each file and in total: bound, refused (split into refusals for
characters the code page lacks and the others) or too large; the words of
cmark-gfm's own HTML rendering, as a browser shows it, that the book read
through the pipe lacks; books without a title; books of 2 or more headings
with a menu of fewer than 2 entries; tildes that the browser shows and the
book does not.

    tools/survey/survey.py FOLDER [--build build] [--binder PATH] [-v]

It needs build/bin/binder and build/tools/survey/markdown_visible_text
(cmake --build build --target binder markdown_visible_text). Nothing is
written outside a scratch folder of its own.
"""
import argparse
import collections
import os
import pathlib
import re
import subprocess
import sys
import tempfile

WORD = re.compile(r"\w+", re.UNICODE)


def words(text):
    return collections.Counter(w.lower() for w in WORD.findall(text))


def run(args, **kw):
    return subprocess.run(args, capture_output=True, timeout=120, **kw)


def outcome_of(result):
    if result.returncode == 0:
        return "bound"
    err = result.stderr.decode("utf-8", "replace")
    if re.search(r"text too long|too many lines", err):
        return "too large"
    if "has no form in code page 437" in err:
        return "refused (characters)"
    return "refused"


def book_facts(binder, book):
    source = run([binder, "--extract", book]).stdout.decode("cp437", "replace")
    title = ""
    sections = 0
    for line in source.splitlines():
        if line.startswith("@title "):
            title = line[len("@title "):].strip()
        elif line.startswith("@section"):
            sections += 1
    return title, sections


def survey_file(path, tools, scratch, verbose):
    book = os.path.join(scratch, "book")
    if os.path.exists(book):
        os.remove(book)
    bind = run([tools.binder, str(path), "-o", book])
    outcome = outcome_of(bind)
    visible = run([tools.visible, str(path)]).stdout.decode("utf-8", "replace")
    headings = int(run([tools.visible, "--headings", str(path)]).stdout or b"0")
    row = {"file": str(path), "outcome": outcome, "words": sum(words(visible).values()),
           "lost": 0, "title": True, "menu_short": False, "tildes_lost": 0}
    if outcome == "bound":
        shown = run([book], stdin=subprocess.DEVNULL).stdout.decode("utf-8", "replace")
        want, have = words(visible), words(shown)
        row["lost"] = sum(max(0, n - have[w]) for w, n in want.items())
        title, sections = book_facts(tools.binder, book)
        row["title"] = bool(title)
        row["menu_short"] = headings >= 2 and sections < 2
        row["tildes_lost"] = max(0, visible.count("~") - shown.count("~"))
        if verbose and row["lost"]:
            lost = [w for w, n in want.items() if n > have[w]]
            row["sample"] = " ".join(sorted(lost)[:12])
    elif verbose:
        first = bind.stderr.decode("utf-8", "replace").splitlines()
        row["sample"] = first[0] if first else ""
    return row


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--build", default="build")
    parser.add_argument("--binder")
    parser.add_argument("-v", "--verbose", action="store_true")
    args = parser.parse_args()
    build = pathlib.Path(args.build)
    tools = argparse.Namespace(
        binder=args.binder or str(build / "bin" / "binder"),
        visible=str(build / "tools" / "survey" / "markdown_visible_text"))
    files = sorted(p for p in pathlib.Path(args.folder).rglob("*")
                   if p.suffix.lower() in (".md", ".markdown") and p.is_file())
    totals = collections.Counter()
    over_one_percent = 0
    with tempfile.TemporaryDirectory(prefix="survey-") as scratch:
        for path in files:
            row = survey_file(path, tools, scratch, args.verbose)
            totals[row["outcome"]] += 1
            totals["words"] += row["words"]
            totals["lost"] += row["lost"]
            totals["no title"] += row["outcome"] == "bound" and not row["title"]
            totals["menu < 2"] += row["menu_short"]
            totals["tildes lost"] += row["tildes_lost"]
            share = row["lost"] / row["words"] if row["words"] else 0
            over_one_percent += share > 0.01
            flags = []
            if row["outcome"] == "bound" and not row["title"]:
                flags.append("no title")
            if row["menu_short"]:
                flags.append("menu < 2")
            if row["tildes_lost"]:
                flags.append(f"{row['tildes_lost']} tildes lost")
            print(f"{row['outcome']:22} lost {row['lost']:5}/{row['words']:6} "
                  f"({100 * share:5.1f}%) {' '.join(flags):24} {row['file']}")
            if args.verbose and row.get("sample"):
                print(f"{'':22} {row['sample']}")
    print()
    print(f"files: {len(files)}; bound {totals['bound']}, refused {totals['refused']}, "
          f"refused for characters {totals['refused (characters)']}, "
          f"too large {totals['too large']}")
    print(f"words: {totals['words']} in the browser's text, {totals['lost']} lost; "
          f"books losing more than 1%: {over_one_percent}")
    print(f"books without a title: {totals['no title']}; with 2+ headings and a menu of "
          f"fewer than 2: {totals['menu < 2']}; tildes lost: {totals['tildes lost']}")


if __name__ == "__main__":
    sys.exit(main())
