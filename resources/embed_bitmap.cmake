# Writes OUTPUT, a C++ file that holds the bytes of INPUT as the icon strip
# array declared in include/resources/brinvel_images.h. Run with cmake -P.
if(NOT EXISTS "${INPUT}")
  message(FATAL_ERROR "The icon strip ${INPUT} is missing")
endif()
file(READ "${INPUT}" _hex HEX)
string(LENGTH "${_hex}" _digits)
math(EXPR _size "${_digits} / 2")
if(_size EQUAL 0)
  message(FATAL_ERROR "The icon strip ${INPUT} is empty")
endif()
# Sixteen bytes per line keeps the generated file readable.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
string(REPEAT "0x[0-9a-f][0-9a-f]," 16 _line)
string(REGEX REPLACE "(${_line})" "\\1\n  " _bytes "${_bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from BrinvelImages.bmp by embed_bitmap.cmake; do not edit.\n"
  "#include \"resources/brinvel_images.h\"\n\n"
  "namespace brinvel {\n\n"
  "extern const unsigned char kBrinvelImagesBmp[] = {\n  ${_bytes}\n};\n"
  "extern const size_t kBrinvelImagesBmpSize = ${_size};\n\n"
  "}  // namespace brinvel\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
