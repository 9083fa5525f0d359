#!/usr/bin/python3
"""The estimate report's work done by LibreOffice, timed against the program.

  bench/estimate_report_libreoffice.py [<build folder>] [<runs>]

Runs the program's in-process report benchmark (estimate_report_bench), which
also keeps the workbook it wrote. Then starts a headless LibreOffice of its
own (the tests' session: own profile and pipe, ended at the end) and does
the same work on the same template "new.xls" through UNO, several times:
load it with its password, write every quantity, factor, selector and label
cell of the nine chapters and every particular the program wrote, hide the
same rows, recalculate and store as Excel 97 with the password. Prints both
times per report and their ratio.
"""
import json
import os
import subprocess
import sys
import tempfile
import time

# The tests' headless office session: own profile and pipe, ended when done.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "platform", "sheet", "biff"))
from libreoffice import Office, prop, url  # noqa: E402

PASSWORD = "908172"
# The cells a report writes: quantities, factor and selector cells, labels,
# and the particulars' cells (rows 1 to 12, the totals' texts).
RANGES = ["D14", "E31:E47", "D50", "D67", "E68:E80", "D83", "E99", "D100", "E101:E112", "D115", "E123:E136",
          "D139", "E160:E174", "D177", "E201:E216", "D219", "E221:E234", "D237", "E254:E265", "D268",
          "E286:E295", "B1:B12", "B298:G306"]


def program_time(build, keep):
    env = dict(os.environ, KERBO_BENCH_KEEP=keep, QT_QPA_PLATFORM="offscreen")
    out = subprocess.run([os.path.join(build, "bench", "estimate_report_bench"), "--benchmark_filter=^EstimateReport$",
                          "--benchmark_format=json"], env=env, check=True, capture_output=True, text=True).stdout
    run = json.loads(out)["benchmarks"][0]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]
    return run["real_time"] * scale


def what_the_program_wrote(office, written):
    """Cell contents (value, text or formula) and hidden rows of the program's workbook."""
    doc = office.load(written, PASSWORD)
    try:
        sheet = doc.Sheets.getByIndex(0)
        cells = []
        for name in RANGES:
            block = sheet.getCellRangeByName(name)
            for r in range(block.Rows.Count):
                for c in range(block.Columns.Count):
                    cell = block.getCellByPosition(c, r)
                    kind = cell.getType().value
                    if kind == "EMPTY":
                        continue
                    if kind == "FORMULA":
                        cells.append((cell.AbsoluteName, "formula", cell.getFormula()))
                    elif kind == "TEXT":
                        cells.append((cell.AbsoluteName, "text", cell.getString()))
                    else:
                        cells.append((cell.AbsoluteName, "value", cell.getValue()))
        rows = sheet.getRows()
        hidden = [r for r in range(0, 420) if not rows.getByIndex(r).IsVisible]
        return cells, hidden
    finally:
        doc.close(True)


def report(office, template, cells, hidden, target):
    doc = office.load(template, PASSWORD)
    sheet = doc.Sheets.getByIndex(0)
    for name, kind, content in cells:
        cell = sheet.getCellRangeByName(name)
        if kind == "formula":
            cell.setFormula(content)
        elif kind == "text":
            cell.setString(content)
        else:
            cell.setValue(content)
    rows = sheet.getRows()
    for r in hidden:
        rows.getByIndex(r).IsVisible = False
    doc.calculateAll()
    doc.storeToURL(url(target), (prop("FilterName", "MS Excel 97"), prop("Overwrite", True),
                                 prop("Password", PASSWORD)))
    doc.close(True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    template = os.path.join(build, "kerbo", "DB", "new.xls")
    work = tempfile.mkdtemp(prefix="kerbo-bench-")
    written = os.path.join(work, "program.xls")
    ours = program_time(build, written)

    office = Office()
    try:
        cells, hidden = what_the_program_wrote(office, written)
        report(office, template, cells, hidden, os.path.join(work, "warm-up.xls"))
        start = time.perf_counter()
        for i in range(runs):
            report(office, template, cells, hidden, os.path.join(work, "libreoffice.xls"))
        theirs = (time.perf_counter() - start) / runs
    finally:
        office.close()
    print("cells written %d, rows hidden %d" % (len(cells), len(hidden)))
    print("program (in process):  %8.2f ms per report" % (ours * 1e3))
    print("LibreOffice (UNO):     %8.2f ms per report" % (theirs * 1e3))
    print("ratio LibreOffice / program: %.1f" % (theirs / ours))


if __name__ == "__main__":
    main()
