#!/usr/bin/python3
"""Drives LibreOffice Calc for the Excel 97 tests, in one headless session.

Reads commands from stdin, one a line, fields separated by tabs:
  convert <source> <target.xls> [password]   store a workbook as Excel 97
  dump <file> [password]                     print the workbook as one JSON line
Each command answers with one line on stdout: the JSON, "ok", or "error: ...".
"""
import json
import os
import shutil
import subprocess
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


def url(path):
    return uno.systemPathToFileUrl(os.path.abspath(path))


class Office:
    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="kerbo-lo-")
        self.pipe = "kerbo%d" % os.getpid()
        self.proc = subprocess.Popen(
            ["soffice", "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
             "-env:UserInstallation=" + url(self.profile),
             "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.time() + 90
        while True:
            try:
                ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe)
                break
            except Exception:
                if time.time() > deadline or self.proc.poll() is not None:
                    raise RuntimeError("LibreOffice did not start")
                time.sleep(0.3)
        self.desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)

    def load(self, path, password=None, read_only=False):
        # Read-only documents take no lock file, so parallel sessions may share them.
        props = [prop("Hidden", True), prop("ReadOnly", read_only)]
        if password:
            props.append(prop("Password", password))
        doc = self.desktop.loadComponentFromURL(url(path), "_blank", 0, tuple(props))
        if doc is None:
            raise RuntimeError("cannot load " + path)
        return doc

    def close(self):
        try:
            self.desktop.terminate()
        except Exception:
            pass
        try:
            self.proc.wait(timeout=30)
        except Exception:
            self.proc.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


def convert(office, source, target, password=None):
    doc = office.load(source)
    try:
        doc.calculateAll()  # so that the file holds current results
        props = [prop("FilterName", "MS Excel 97"), prop("Overwrite", True)]
        if password:
            props.append(prop("Password", password))
        doc.storeToURL(url(target), tuple(props))
    finally:
        doc.close(True)
    return "ok"


def dump(office, path, password=None):
    doc = office.load(path, password, read_only=True)
    try:
        doc.calculateAll()
        out = {"sheets": []}
        sheets = doc.Sheets
        for i in range(sheets.Count):
            sheet = sheets.getByIndex(i)
            cursor = sheet.createCursor()
            cursor.gotoEndOfUsedArea(False)
            last_col = cursor.RangeAddress.EndColumn
            last_row = cursor.RangeAddress.EndRow
            cells = {}
            whole = sheet.getCellRangeByPosition(0, 0, max(last_col, 0), max(last_row, 0))
            data = whole.getDataArray()
            formulas = whole.getFormulaArray()
            for r, row in enumerate(data):
                for c, value in enumerate(row):
                    formula = formulas[r][c]
                    if formula == "" and value == "":
                        continue
                    entry = {}
                    if isinstance(value, str):
                        entry["string"] = value
                    else:
                        entry["value"] = value
                    if formula.startswith("=") or formula.startswith("{="):
                        cell = sheet.getCellByPosition(c, r)
                        entry["formula"] = formula
                        entry["error"] = cell.getError()
                        entry["string"] = cell.String
                    cells["%d,%d" % (r, c)] = entry
            rows = max(last_row + 1, 200)
            visible = set()
            for part in sheet.getCellRangeByPosition(0, 0, 0, rows - 1).queryVisibleCells().getRangeAddresses():
                visible.update(range(part.StartRow, part.EndRow + 1))
            hidden = [r for r in range(rows) if r not in visible]
            out["sheets"].append({"name": sheet.Name, "cells": cells, "hiddenRows": hidden})
        return json.dumps(out, ensure_ascii=False)
    finally:
        doc.close(True)


def main():
    office = Office()
    try:
        for line in sys.stdin:
            fields = line.rstrip("\n").split("\t")
            if not fields or not fields[0]:
                continue
            try:
                if fields[0] == "convert":
                    answer = convert(office, *fields[1:])
                elif fields[0] == "dump":
                    answer = dump(office, *fields[1:])
                else:
                    answer = "error: unknown command " + fields[0]
            except Exception as e:  # the test reads the reason
                answer = "error: " + str(e).replace("\n", " ")
            print(answer, flush=True)
    finally:
        office.close()


if __name__ == "__main__":
    main()
