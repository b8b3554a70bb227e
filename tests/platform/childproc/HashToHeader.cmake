# Writes the SHA-1 of FILE (upper case) and its Windows path into the header OUT, for the tests to compare
# with what the program computes.
file(SHA1 "${FILE}" _sha1)
string(TOUPPER "${_sha1}" _sha1)
string(REPLACE "/" "\\\\" _winpath "Z:${FILE}")
file(WRITE "${OUT}.tmp" "// Generated at build time from the child process image.\n#pragma once\n"
  "#define VANTORA_CHILDPROC_SHA1 L\"${_sha1}\"\n#define VANTORA_CHILDPROC_PATH L\"${_winpath}\"\n")
file(RENAME "${OUT}.tmp" "${OUT}")
