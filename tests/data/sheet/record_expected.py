#!/usr/bin/python3
"""Records the expected results of formulas.txt with LibreOffice Calc.

Starts LibreOffice headless, fills a workbook with the input cells of
formulas.txt, enters every case formula (Excel syntax, read through
LibreOffice's OOXML formula mapping so that functions keep their Excel
meaning) and writes what Calc computes to expected.tsv.

Where Calc answers with one of its own errors (Err:502 ...) or is known to
differ from Excel, the case carries the Excel value and the reason after
"excel=" in formulas.txt; the script then records that value, marks its
source, and keeps what Calc said beside it.

Run from anywhere (needs python3-uno, as /usr/bin/python3):
    /usr/bin/python3 tests/data/sheet/record_expected.py
"""
import atexit
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.table import CellAddress

HERE = os.path.dirname(os.path.abspath(__file__))
EXCEL_ERRORS = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"}
XL_ENGLISH_OOXML = 5  # com.sun.star.sheet.FormulaLanguage.OOXML
ALL_GROUPS = 0x7FFFFFFF
CASE_COLUMN = 25  # cases sit in column Z of Sheet1, one per row


def read_fixture():
    cells, cases = [], []
    with open(os.path.join(HERE, "formulas.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            parts = line.split("\t")
            if parts[0] == "cell":
                cells.append((parts[1], parts[2]))
            elif parts[0] == "case":
                override = None
                if len(parts) > 3 and parts[3].startswith("excel="):
                    override = parts[3][len("excel="):]
                cases.append((parts[1], parts[2], override))
            else:
                sys.exit("bad line: " + line)
    return cells, cases


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def start_office():
    profile = tempfile.mkdtemp(prefix="kerbo-lo-")
    atexit.register(lambda: shutil.rmtree(profile, ignore_errors=True))
    port = free_port()
    proc = subprocess.Popen(
        ["soffice", "--headless", "--invisible", "--norestore", "--nologo",
         "-env:UserInstallation=file://" + profile,
         "--accept=socket,host=127.0.0.1,port=%d;urp;" % port],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    # soffice starts soffice.bin as a child: end the whole group.
    atexit.register(lambda: os.killpg(proc.pid, signal.SIGKILL))
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    for _ in range(300):
        try:
            return resolver.resolve("uno:socket,host=127.0.0.1,port=%d;urp;StarOffice.ComponentContext" % port)
        except Exception:
            time.sleep(0.2)
    sys.exit("LibreOffice did not start")


def has_error_constant(formula):
    outside = formula.split('"')[0::2]  # the parts outside string literals
    return any(e in part for part in outside for e in EXCEL_ERRORS)


def split_ref(ref):
    sheet, cell = ref.split("!")
    col = 0
    i = 0
    while cell[i].isalpha():
        col = col * 26 + ord(cell[i].upper()) - 64
        i += 1
    return sheet, col - 1, int(cell[i:]) - 1


def main():
    cells, cases = read_fixture()
    ctx = start_office()
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    hidden = PropertyValue()
    hidden.Name, hidden.Value = "Hidden", True
    doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (hidden,))
    doc.IgnoreCase = True  # Excel compares texts without regard to case
    sheets = doc.Sheets
    sheets.getByIndex(0).Name = "Sheet1"
    sheets.insertNewByName("Sheet2", 1)
    parser = doc.createInstance("com.sun.star.sheet.FormulaParser")
    mapper = doc.createInstance("com.sun.star.sheet.FormulaOpCodeMapper")
    parser.FormulaConvention = 1  # com.sun.star.sheet.AddressConvention.XL_A1
    parser.CompileEnglish = True
    parser.OpCodeMap = mapper.getAvailableMappings(XL_ENGLISH_OOXML, ALL_GROUPS)

    def enter(sheet_index, col, row, formula):
        cell = sheets.getByIndex(sheet_index).getCellByPosition(col, row)
        if has_error_constant(formula):
            # The OOXML mapping has no error constants; Calc's own grammar
            # has them, with ";" between arguments.
            cell.setFormula(formula.replace(",", ";"))
            return
        address = CellAddress()
        address.Sheet, address.Column, address.Row = sheet_index, col, row
        cell.setTokens(parser.parseFormula(formula, address))

    for ref, literal in cells:
        sheet, col, row = split_ref(ref)
        index = 0 if sheet == "Sheet1" else 1
        cell = sheets.getByIndex(index).getCellByPosition(col, row)
        if literal.startswith('"'):
            cell.setString(literal[1:-1])
        elif literal.startswith("="):
            enter(index, col, row, literal)
        else:
            cell.setValue(float(literal))
    for i, (_, formula, _) in enumerate(cases):
        enter(0, CASE_COLUMN, i, formula)
    doc.calculateAll()

    out = ["# formula\ttype\tvalue\tsource   (written by record_expected.py; do not edit)"]
    failures = []
    for i, (family, formula, override) in enumerate(cases):
        cell = sheets.getByIndex(0).getCellByPosition(CASE_COLUMN, i)
        kind = cell.FormulaResultType2  # 1 value, 2 text, 4 error
        shown = cell.getString()
        if kind == 4 or shown.startswith("Err:") or shown in EXCEL_ERRORS and kind != 2:
            calc = ("error", shown)
        elif kind == 2:
            calc = ("text", shown)
        elif shown in ("TRUE", "FALSE") and cell.getValue() in (0.0, 1.0):
            calc = ("boolean", shown)
        else:
            calc = ("number", repr(cell.getValue()))
        if override is not None:
            value, _, reason = override.partition(" ")
            kind_name = ("error" if value in EXCEL_ERRORS else
                         "boolean" if value in ("TRUE", "FALSE") else
                         "text" if value.startswith('"') else "number")
            value = value.strip('"')
            source = "excel %s; LibreOffice: %s %s" % (reason.strip(), calc[0], calc[1])
            out.append("\t".join([formula, kind_name, value, source]))
            continue
        if calc[0] == "error" and calc[1] not in EXCEL_ERRORS:
            failures.append("%s gives %s in LibreOffice: add excel=<value> <reason>" % (formula, calc[1]))
        out.append("\t".join([formula, calc[0], calc[1].replace("\t", " "), "libreoffice"]))
    doc.close(True)
    try:
        desktop.terminate()
    except Exception:
        pass  # the connection drops as the office ends
    if failures:
        sys.exit("\n".join(failures))
    with open(os.path.join(HERE, "expected.tsv"), "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    print("recorded %d cases" % len(cases))


if __name__ == "__main__":
    main()
