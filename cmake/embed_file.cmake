# Run by the build (cmake -P): writes INPUT's bytes into OUTPUT as the initialiser of a C++
# array of unsigned char, for a source to include ("static const unsigned char X[] = {").
cmake_minimum_required(VERSION 3.20)
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.new "// Made by the build from ${INPUT}; do not edit.\n${bytes}\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
