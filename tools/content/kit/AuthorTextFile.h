// The author's text files (message, credits, messages) read in whatever encoding a text editor
// saved them: UTF-8, UTF-16 with or without a byte order mark, or code page 1251.
#pragma once
#include <string>

struct AuthorText {
  std::string utf8;   // the text as UTF-8, without a byte order mark
  std::string note;   // how it was read when it was not plain UTF-8; empty otherwise
  std::string error;  // why it cannot be read; empty when it was
};

// The text of the bytes: UTF-8 as it is; UTF-16 (a byte order mark, or the zero bytes of mostly
// Latin text) converted; bytes that are no UTF-8 but read as Russian or Ukrainian words in code
// page 1251 converted from it. Anything else is an error that names the first bad place.
AuthorText DecodeAuthorText(const std::string& bytes);
// The file's text as above; error also when it cannot be read.
AuthorText ReadAuthorText(const std::string& path);
