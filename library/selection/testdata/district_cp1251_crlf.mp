; A small district: a cafe, a street, a numbered building and the coverage area, labels in code page 1251
[IMG ID]
Name=Заречье
Copyright=Lorix, 2024
Levels=1
Level0=24
[END-IMG ID]

[POI]
Type=0x2a00
Label=Кафе Ромашка
Data0=(55.7505,37.6130)
[END]

[POLYLINE]
Type=0x6
Label=улица Ленина
Data0=(55.7500,37.6100),(55.7500,37.6140)
[END]

[POLYGON]
Type=0x13
StreetDesc=улица Ленина
HouseNumber=12а
Data0=(55.7510,37.6110),(55.7520,37.6110),(55.7520,37.6125),(55.7510,37.6125)
[END]

[POLYGON]
Type=0x4b
Data0=(55.7490,37.6090),(55.7530,37.6090),(55.7530,37.6150),(55.7490,37.6150)
[END]
