; Detail polygons with street descriptions and house numbers in code page 1251
[IMG ID]
Name=Улицы Заречья
Copyright=Lorix, 2024
Levels=2
Level0=24
Level1=20
[END-IMG ID]

[POLYGON]
Type=0x13
StreetDesc=улица Ленина
HouseNumber=12а
Data0=(55.7500,37.6100),(55.7504,37.6100),(55.7504,37.6106),(55.7500,37.6106)
[END]

[POLYGON]
Type=0x13
Data0=(55.7510,37.6110),(55.7512,37.6110),(55.7512,37.6114)
[END]

[POLYGON]
Type=0x6
StreetDesc=проспект Мира; гаражи
Data0=(55.7520,37.6120),(55.7524,37.6120),(55.7524,37.6130),(55.7520,37.6130)
[END]

[POLYGON]
Type=0x13
HouseNumber=7/2
Data0=(55.7530,37.6140),(55.7536,37.6140),(55.7536,37.6150)
[END]

[POLYGON]
Type=0x1
Label=Заречье
Data0=(55.7400,37.6000),(55.7600,37.6000),(55.7600,37.6300),(55.7400,37.6300)
[END]

[POLYGON]
Type=0x13
StreetDesc=Садовая улица
HouseNumber=1
Data1=(55.7540,37.6160),(55.7544,37.6160),(55.7544,37.6166),(55.7540,37.6166)
[END]

[POLYGON]
Type=0x13
StreetDesc=улица Ленина
HouseNumber=14
Data0=(55.7550,37.6170),(55.7554,37.6170),(55.7554,37.6176),(55.7550,37.6176)
[END]
