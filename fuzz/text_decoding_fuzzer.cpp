// The input stream's decoding: the bytes after the header byte are a file
// read whole, line by line, with the input encoding the header picks (byte
// 0 modulo 5: none, utf-8, latin1, cp1252, cp437). With an encoding, or a
// UTF-16 byte-order mark at the start, what the reads deliver is valid UTF-8.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/text_decoder.h"
#include "platform/text_stream.h"

namespace {
const char* const encodings[] = {"", "utf-8", "latin1", "cp1252", "cp437"};

bool validUtf8(const std::string& text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t i = 0; i < text.size();) {
    size_t length = utf8CharacterLength(bytes + i, text.size() - i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string scratchPath() {
  return "/tmp/nuvoro_fuzz_decoding_" + std::to_string(reinterpret_cast<uintptr_t>(&encodings) & 0xffff);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const char* encoding = encodings[data[0] % 5];
  bool utf16 = size >= 3 && ((data[1] == 0xFF && data[2] == 0xFE) || (data[1] == 0xFE && data[2] == 0xFF));
  static const std::string path = scratchPath();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data + 1, 1, size - 1, file);
  std::fclose(file);

  TextStream& stream = inputStream;
  if (!stream.setInputEncoding(encoding)) std::abort();
  openStream(stream, path.c_str(), OpenMode::ReadExisting);
  std::string text;
  const char* line;
  size_t length;
  while (stream.nextLine(line, length)) text.append(line, length).push_back('\n');
  stream.close();
  stream.setInputEncoding("");
  if ((*encoding || utf16) && !validUtf8(text)) std::abort();
  return 0;
}
