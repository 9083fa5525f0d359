#!/usr/bin/python3
"""Recalculates an estimate workbook in a running LibreOffice and prints figures.

  libreoffice_figures.py <pipe name> <workbook.xls> <password> [--pages] <cell>...

Connects to the office listening on the pipe (waiting up to 90 s for it),
loads the workbook hidden, as a template (an untitled copy: the file is
neither locked nor changed), with its password, recalculates every formula
and prints one JSON object: each cell of the first sheet by its A1 name with
its value, "shown": the text each of them shows, "hidden": the 0-based rows
hidden, "page": how it prints, and "rows": each shown row of the first 320
as [0-based row, height as loaded, the office's own optimal height], in
1/100 mm. With --pages, "pages" too: the pages of the workbook printed into
a PDF ("printed") and those of its first sheet alone ("firstSheet").
"""
import json
import os
import re
import sys
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def page_of(doc, sheet):
    """How the sheet prints and looks: page style, titles, columns, fonts."""
    style = doc.StyleFamilies.getByName("PageStyles").getByName(sheet.PageStyle)
    columns = sheet.getColumns()
    footer = style.RightPageFooterContent
    return {
        "width": style.Width, "height": style.Height, "landscape": style.IsLandscape,
        "pagesWide": style.ScaleToPagesX, "pagesHigh": style.ScaleToPagesY,
        "margins": [style.LeftMargin, style.RightMargin, style.TopMargin, style.BottomMargin],
        "footer": footer.CenterText.getString(),
        "titleRows": sheet.PrintTitleRows, "titleRow": sheet.TitleRows.StartRow,
        "hiddenColumns": [c for c in range(0, 12) if not columns.getByIndex(c).IsVisible],
        "boldB13": sheet.getCellRangeByName("B13").CharWeight,
        "boldF304": sheet.getCellRangeByName("F304").CharWeight,
        "wrapB31": sheet.getCellRangeByName("B31").IsTextWrapped,
        "shownF304": sheet.getCellRangeByName("F304").getString(),
    }


def rows_of(sheet):
    """Each shown row's height as loaded and as the office would fit it."""
    rows = sheet.getRows()
    out = []
    for r in range(0, 320):
        row = rows.getByIndex(r)
        if not row.IsVisible:
            continue
        loaded = row.Height
        row.OptimalHeight = True
        out.append([r, loaded, row.Height])
    return out


def pages_of(doc, sheet):
    """The pages the office prints of the workbook (as a PDF) and of the sheet alone."""
    with tempfile.TemporaryDirectory() as folder:
        pdf = os.path.join(folder, "printed.pdf")
        doc.storeToURL(uno.systemPathToFileUrl(pdf), (prop("FilterName", "calc_pdf_Export"),))
        with open(pdf, "rb") as f:
            printed = len(re.findall(rb"/Type\s*/Page(?![A-Za-z])", f.read()))
    return {"printed": printed, "firstSheet": doc.getRendererCount(sheet, (prop("IsPrinter", True),))}


def main():
    pipe, path, password = sys.argv[1:4]
    cells = [c for c in sys.argv[4:] if c != "--pages"]
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.time() + 90
    while True:
        try:
            ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            break
        except Exception:
            if time.time() > deadline:
                raise
            time.sleep(0.2)
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    props = (prop("Hidden", True), prop("AsTemplate", True), prop("Password", password))
    doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(path)), "_blank", 0, props)
    if doc is None:
        print(json.dumps({"error": "cannot load " + path}))
        return 1
    try:
        doc.calculateAll()
        sheet = doc.Sheets.getByIndex(0)
        out = {"shown": {}}
        for name in cells:
            cell = sheet.getCellRangeByName(name)
            out[name] = cell.getValue() if cell.getType().value != "TEXT" else cell.getString()
            out["shown"][name] = cell.getString()
        if "--pages" in sys.argv[4:]:
            out["pages"] = pages_of(doc, sheet)
        rows = sheet.getRows()
        out["hidden"] = [r for r in range(0, 420) if not rows.getByIndex(r).IsVisible]
        out["page"] = page_of(doc, sheet)
        out["rows"] = rows_of(sheet)
        print(json.dumps(out, ensure_ascii=False))
    finally:
        doc.close(True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
