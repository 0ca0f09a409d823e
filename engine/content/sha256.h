#pragma once
// SHA-256 (FIPS 180-4), for checking downloaded content against its catalogue.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Sha256 {
 public:
  Sha256();
  void Update(std::string_view data);
  // The digest as 64 lower-case hex digits. Ends the computation.
  std::string HexDigest();

  static std::string Of(std::string_view data);
  // The digest of a file's bytes, or nullopt when it cannot be read.
  static std::optional<std::string> OfFile(const std::string& path);

 private:
  void Block(const uint8_t* p);
  std::array<uint32_t, 8> h_;
  std::array<uint8_t, 64> buffer_;
  size_t used_ = 0;
  uint64_t length_ = 0;
};

}  // namespace engine
