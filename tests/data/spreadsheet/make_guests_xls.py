#!/usr/bin/python3
# Writes guests.xls, the .xls fixture of tests/core/spreadsheet, with
# python3-xlwt (Debian package): a worksheet "Guests" with a header row, text,
# numbers, a date, a boolean and a gap; a worksheet "Tables"; an empty
# worksheet "Empty". Run from this folder: /usr/bin/python3 make_guests_xls.py
import datetime
import xlwt

book = xlwt.Workbook(encoding="utf-8")
date_style = xlwt.easyxf(num_format_str="yyyy-mm-dd")

guests = book.add_sheet("Guests")
for col, heading in enumerate(["First name", "Last name", "Age", "Joined", "Vegan"]):
    guests.write(0, col, heading)
rows = [
    ["Anna", "Šťastná", 34, datetime.date(2024, 3, 5), True],
    ["Bernd", "", 1234.5, datetime.date(1999, 12, 31), False],
]
for r, row in enumerate(rows, start=1):
    for col, value in enumerate(row):
        if value == "":
            continue
        if isinstance(value, datetime.date):
            guests.write(r, col, value, date_style)
        else:
            guests.write(r, col, value)
guests.write(4, 7, "far")

tables = book.add_sheet("Tables")
tables.write(0, 0, "Table")
tables.write(1, 0, 1)

book.add_sheet("Empty")
book.save("guests.xls")
