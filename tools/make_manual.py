#!/usr/bin/python3
"""Renders the user manual from Markdown to a paged PDF: a cover with the version, a contents list
with page numbers and links, bookmarks from the headings (shown when the PDF opens), numbered
captions under the screenshots, page numbers in the footer.

usage: make_manual.py <manual.md> <manual.css> <version> <output.pdf>

Markdown becomes HTML with Python-Markdown (tables, heading ids), and WeasyPrint typesets it with the
print stylesheet. Its fonts' text layer keeps every kanji as written, so the PDF can be searched.
"""
import html
import os
import re
import sys
import urllib.parse

import markdown
import weasyprint


def main(source, stylesheet, version, output):
    with open(source, encoding="utf-8") as file:
        text = file.read()
    converter = markdown.Markdown(extensions=["tables", "toc", "fenced_code"],
                                  extension_configs={"toc": {"toc_depth": "2-3"}})
    body = converter.convert(text)
    title, _, _ = text.partition("\n")
    title = title.lstrip("# ").strip()

    def contents(entries):
        items = []
        for entry in entries:
            items.append('<li><a href="#%s">%s</a>%s</li>' % (
                entry["id"], entry["name"], contents(entry["children"]) if entry["children"] else ""))
        return "<ul>%s</ul>" % "".join(items)

    # The title heading goes to the cover; the contents list the sections (levels 2 and 3).
    sections = converter.toc_tokens
    body = body.split("</h1>", 1)[1] if "</h1>" in body else body
    body = with_captions(body)
    # A sentence that introduces an example stays on the example's page.
    body = re.sub(r"(<p>(?:(?!</p>).)*</p>\s*<pre>.*?</pre>)", r'<div class="keep">\1</div>', body, flags=re.S)
    document = f"""<!DOCTYPE html>
<html lang="ja"><head><meta charset="utf-8"><title>{html.escape(title)}</title></head>
<body>
<section class="cover"><h1 class="title">{html.escape(title)}</h1>
<p class="version">バージョン {html.escape(version)}</p></section>
<nav class="contents"><h2 class="contents-title">目次</h2>{contents(sections)}</nav>
<main>{body}</main>
</body></html>"""
    # WeasyPrint names each image in the PDF by its address: the images are addressed under a fixed
    # base and fetched from the source folder, so that the PDF does not depend on where the tree is.
    # Its font subsets take their dates from SOURCE_DATE_EPOCH (the build sets it).
    folder = os.path.dirname(os.path.abspath(source))

    def fetch(url):
        if url.startswith(FIXED_BASE):
            url = "file://" + urllib.parse.quote(os.path.join(folder, urllib.parse.unquote(url[len(FIXED_BASE):])))
        return weasyprint.default_url_fetcher(url)

    weasyprint.HTML(string=document, base_url=FIXED_BASE, url_fetcher=fetch).write_pdf(
        output, stylesheets=[weasyprint.CSS(filename=stylesheet)], finisher=open_with_bookmarks)


FIXED_BASE = "file:///manual/"


def with_captions(body):
    """Each screenshot (a paragraph of one image) becomes a figure captioned with its number and text."""
    number = 0

    def figure(match):
        nonlocal number
        number += 1
        image, alt = match.group(1), html.unescape(match.group(2))
        return '<figure>%s<figcaption>図%d　%s</figcaption></figure>' % (image, number, html.escape(alt))

    body = re.sub(r'<p>(<img alt="([^"]*)"[^>]*>)</p>', figure, body)
    # The paragraph that introduces a figure stays on the figure's page, and with it the heading above:
    # a heading and one line at a page's foot with their figure overleaf read as a lost section.
    return re.sub(r'<p>((?:(?!</?p>).)*)</p>(\s*<figure>)', r'<p class="before-figure">\1</p>\2', body, flags=re.S)


def open_with_bookmarks(document, pdf):
    """A viewer opens the PDF with its bookmarks panel, the manual's table of contents at hand."""
    pdf.catalog["PageMode"] = "/UseOutlines"


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
