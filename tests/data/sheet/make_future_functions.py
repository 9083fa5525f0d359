#!/usr/bin/python3
"""Makes future-functions.xls with LibreOffice Calc.

Functions newer than Excel 97 (IFERROR, CEILING.MATH, FLOOR.MATH ...) reach an
Excel 97 file as add-in calls of "_xlfn."-prefixed names. The script enters
such formulas (Excel syntax, through LibreOffice's OOXML formula mapping),
lets Calc compute them and stores the workbook as Excel 97: the cached
results in the file are LibreOffice's values.

Sheet1 column A holds the inputs, column B the formulas, column C each
formula's text. future-functions.tsv beside it lists what each formula gives:
LibreOffice's value, or Excel's where the two differ (the line says so).

Run from anywhere (needs python3-uno, as /usr/bin/python3):
    /usr/bin/python3 tests/data/sheet/make_future_functions.py
"""
import os
import sys

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.table import CellAddress

from record_expected import start_office  # the same private headless office

HERE = os.path.dirname(os.path.abspath(__file__))
TARGET = os.path.join(HERE, "future-functions.xls")
XL_ENGLISH_OOXML = 5  # com.sun.star.sheet.FormulaLanguage.OOXML
ALL_GROUPS = 0x7FFFFFFF
NEWER_THAN_2007 = ["CEILING.MATH", "FLOOR.MATH"]

INPUTS = [6.3, -6.3, 0, 2, -2, 5.5, "x", -5.5, 12.25]  # A1..A9

# The formulas, each with Excel's value where LibreOffice 7.4 computes another:
# its CEILING.MATH and FLOOR.MATH refuse a significance whose sign differs
# from the number's (Err:502), where Excel ignores the significance's sign.
EXCEL_SIGN_RULE = "the significance's sign is ignored"
FORMULAS = [
    ('IFERROR(1/A3,"none")', None),
    ("IFERROR(A1*2,0)", None),
    ("IFERROR(A7+1,-1)", None),
    ("IFERROR(A7,-1)", None),
    ("CEILING.MATH(A1)", None),
    ("CEILING.MATH(A2)", None),
    ("CEILING.MATH(A2,2)", "-6"),
    ("CEILING.MATH(A2,2,1)", "-8"),
    ("CEILING.MATH(A2,-2,0)", None),
    ("CEILING.MATH(A1,-2)", "8"),
    ("CEILING.MATH(A1,0)", None),
    ("CEILING.MATH(A6,0.5)", None),
    ("CEILING.MATH(A8,1,-1)", "-6"),
    ("CEILING.MATH(A9,0.1)", None),
    ("CEILING.MATH(A3,5)", None),
    ("FLOOR.MATH(A1)", None),
    ("FLOOR.MATH(A2)", None),
    ("FLOOR.MATH(A2,2)", "-8"),
    ("FLOOR.MATH(A2,2,1)", "-6"),
    ("FLOOR.MATH(A2,-2,0)", None),
    ("FLOOR.MATH(A1,-2)", "6"),
    ("FLOOR.MATH(A1,0)", None),
    ("FLOOR.MATH(A8,1,3)", "-5"),
    ("FLOOR.MATH(A9,0.1)", None),
    ("FLOOR.MATH(A7)", None),
    ("IFERROR(CEILING.MATH(A7),FLOOR.MATH(A2,3))", "-9"),
    ("SUM(CEILING.MATH(A1),FLOOR.MATH(A2))*2", None),
    ("B5+B16", None),
    ("IFERROR(FLOOR.MATH(A1,A3),-7)", None),
]


def ooxml(formula):
    # OOXML spells the functions newer than Excel 2007 with their prefix.
    for name in NEWER_THAN_2007:
        formula = formula.replace(name + "(", "_xlfn." + name + "(")
    return formula


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


def main():
    ctx = start_office()
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
    sheet = doc.Sheets.getByIndex(0)
    sheet.Name = "Sheet1"
    parser = doc.createInstance("com.sun.star.sheet.FormulaParser")
    mapper = doc.createInstance("com.sun.star.sheet.FormulaOpCodeMapper")
    parser.FormulaConvention = 1  # com.sun.star.sheet.AddressConvention.XL_A1
    parser.CompileEnglish = True
    parser.OpCodeMap = mapper.getAvailableMappings(XL_ENGLISH_OOXML, ALL_GROUPS)

    for row, value in enumerate(INPUTS):
        cell = sheet.getCellByPosition(0, row)
        if isinstance(value, str):
            cell.setString(value)
        else:
            cell.setValue(value)
    for row, (formula, _) in enumerate(FORMULAS):
        address = CellAddress()
        address.Sheet, address.Column, address.Row = 0, 1, row
        sheet.getCellByPosition(1, row).setTokens(parser.parseFormula(ooxml(formula), address))
        sheet.getCellByPosition(2, row).setString(formula)
    doc.calculateAll()
    out = ["# cell\tformula\ttype\tvalue\tsource   (written by make_future_functions.py; do not edit)"]
    for row, (formula, excel) in enumerate(FORMULAS):
        cell = sheet.getCellByPosition(1, row)
        shown = cell.getString()
        kind = cell.FormulaResultType2  # 1 value, 2 text, 4 error
        calc = ("error" if kind == 4 or shown.startswith("Err:") else "text" if kind == 2 else "number",
                repr(cell.getValue()) if kind == 1 else shown)
        if excel is not None:
            source = "excel: %s; LibreOffice: %s %s" % (EXCEL_SIGN_RULE, calc[0], calc[1])
            calc = ("error" if excel.startswith("#") else "number", excel)
        else:
            source = "libreoffice"
        out.append("\t".join(["B%d" % (row + 1), formula, calc[0], calc[1], source]))
    with open(os.path.join(HERE, "future-functions.tsv"), "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")

    doc.storeToURL(uno.systemPathToFileUrl(TARGET), (prop("FilterName", "MS Excel 97"),))
    doc.close(True)
    try:
        desktop.terminate()
    except Exception:
        pass  # the connection drops as the office ends


if __name__ == "__main__":
    main()
