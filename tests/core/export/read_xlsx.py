"""Dumps the active sheet of a workbook for the export tests, one item a line:
CELL <coordinate> <type> <bold 0|1> <number format> <value>
COL <letter> <width>
Values escape backslash, tab, CR and LF; numbers are written with repr."""
import sys

import openpyxl


def esc(text):
    return (text.replace("\\", "\\\\").replace("\t", "\\t")
            .replace("\r", "\\r").replace("\n", "\\n"))


book = openpyxl.load_workbook(sys.argv[1])
sheet = book.active
out = []
for row in sheet.iter_rows():
    for cell in row:
        if cell.value is None and not cell.font.b:
            continue
        value = cell.value
        text = "" if value is None else (repr(value) if cell.data_type == "n" else str(value))
        out.append("\t".join(["CELL", cell.coordinate, cell.data_type,
                              "1" if cell.font.b else "0", cell.number_format, esc(text)]))
for letter, dim in sheet.column_dimensions.items():
    if dim.width:
        out.append("\t".join(["COL", letter, repr(dim.width)]))
sys.stdout.write("\n".join(out) + "\n")
