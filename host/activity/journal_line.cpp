/*
 * Checks that one journal line is a single JSON object and records where its known string fields
 * lie, without building a JSON tree; it also decodes string bodies. parse_entry_line resets a
 * RawEntry and runs LineParser over the line, which fills `text`, `present` and `escaped` for the
 * six fields it knows and checks every other value only for syntax. A field marked escaped still
 * holds its raw body, and decode_json_string turns it into text afterwards. The decoder relies on
 * a body that LineParser::string accepted, since it reads escapes without bounds checks.
 */
#include "activity/journal_line.h"

#include "platform/text.h"

#include <bit>
#include <cstring>

namespace zelvaro::activity {

namespace {

// Caps nesting inside values of unknown keys: a key's own value starts at depth 1, so at most 127
// arrays or objects can be nested before a line is refused.
constexpr int kMaxDepth = 128;

class LineParser {
 public:
  explicit LineParser(std::string_view s) : p_(s.data()), end_(s.data() + s.size()) {}

  // Fails the whole line on a repeated known key or a repeated "machine", on anything left after
  // the closing brace, and when ts, project or title is missing; so `{}` fails too.
  bool parse(RawEntry& entry) {
    skip_ws();
    if (!eat('{')) return false;
    skip_ws();
    bool machine_seen = false;
    if (!eat('}')) {
      for (;;) {
        std::string_view key;
        bool key_escaped = false;
        if (!string(key, key_escaped)) return false;
        skip_ws();
        if (!eat(':')) return false;
        skip_ws();
        std::string decoded;
        if (key_escaped) {
          decoded = decode_json_string(key);
          key = decoded;
        }
        int field = field_of(key);
        if (field >= 0) {
          // One bit per field index in the 8-bit `present` and `escaped` masks.
          auto bit = static_cast<std::uint8_t>(1U << field);
          if (entry.present & bit) return false;
          bool escaped = false;
          if (!string(entry.text[field], escaped)) return false;
          entry.present |= bit;
          if (escaped) entry.escaped |= bit;
        } else if (key == "machine") {
          if (machine_seen) return false;
          machine_seen = true;
          std::string_view ignored;
          bool escaped = false;
          // The value of "machine" must be null or a string, and its text is dropped.
          if (!literal("null") && !string(ignored, escaped)) return false;
        } else if (!value(1)) {
          return false;
        }
        skip_ws();
        if (eat(',')) {
          skip_ws();
          continue;
        }
        if (eat('}')) break;
        return false;
      }
    }
    skip_ws();
    if (p_ != end_) return false;
    constexpr std::uint8_t required =
        (1U << RawEntry::ts) | (1U << RawEntry::project) | (1U << RawEntry::title);
    return (entry.present & required) == required;
  }

 private:
  // Switching on the length first means each key is compared with at most two names.
  static int field_of(std::string_view key) {
    switch (key.size()) {
      case 2: return key[0] == 't' && key[1] == 's' ? RawEntry::ts : -1;
      case 4: return std::memcmp(key.data(), "kind", 4) == 0 ? RawEntry::kind : -1;
      case 5: return std::memcmp(key.data(), "title", 5) == 0 ? RawEntry::title : -1;
      case 6: return std::memcmp(key.data(), "status", 6) == 0 ? RawEntry::status : -1;
      case 7:
        if (std::memcmp(key.data(), "project", 7) == 0) return RawEntry::project;
        return std::memcmp(key.data(), "summary", 7) == 0 ? RawEntry::summary : -1;
      default: return -1;
    }
  }

  // Only the four JSON white-space bytes are skipped, not wider Unicode space.
  void skip_ws() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
  }

  bool eat(char c) {
    if (p_ != end_ && *p_ == c) {
      ++p_;
      return true;
    }
    return false;
  }

  bool literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0) {
      return false;
    }
    p_ += word.size();
    return true;
  }

  static int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  bool hex4(unsigned& out) {
    if (end_ - p_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      int h = hex(p_[i]);
      if (h < 0) return false;
      out = (out << 4) | static_cast<unsigned>(h);
    }
    p_ += 4;
    return true;
  }

  // Moves to the first quote, backslash, control byte or non-ASCII byte, eight bytes at a
  // time. (The bit tricks may also flag bytes above a real hit, never below one.)
  void scan_plain() {
    if constexpr (std::endian::native == std::endian::little) {
      constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
      while (end_ - p_ >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p_, 8);
        std::uint64_t q = w ^ (ones * '"'), b = w ^ (ones * '\\');
        // `(x - ones) & ~x` sets the high bit of each zero byte, which here marks a quote or a
        // backslash. `w - 0x20` borrows into the high bit for bytes below 0x20, and `w` carries it
        // for bytes of 0x80 and up. On little-endian machines, countr_zero / 8 is the index of the
        // first flagged byte.
        std::uint64_t hit = (((q - ones) & ~q) | ((b - ones) & ~b) | (w - ones * 0x20) | w) & highs;
        if (hit != 0) {
          p_ += std::countr_zero(hit) / 8;
          return;
        }
        p_ += 8;
      }
    }
    while (p_ != end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) - 0x20U < 0x60U) ++p_;
  }

  // Steps over one well-formed multi-byte UTF-8 character (no overlong form, no surrogate,
  // nothing above U+10FFFF).
  bool utf8_char() {
    const std::size_t len = utf8_sequence_length(std::string_view(p_, static_cast<std::size_t>(end_ - p_)), 0);
    if (len < 2) return false;
    p_ += len;
    return true;
  }

  bool string(std::string_view& body, bool& escaped) {
    if (!eat('"')) return false;
    const char* start = p_;
    for (;;) {
      scan_plain();
      if (p_ == end_) return false;
      char c = *p_;
      if (c == '"') break;
      if (static_cast<unsigned char>(c) >= 0x80) {
        // A run of two-byte characters (Cyrillic, Latin with marks) is stepped over here.
        do {
          const auto lead = static_cast<unsigned char>(*p_);
          // Fast path for two-byte characters. Lead bytes C0 and C1 would be overlong and are left
          // to utf8_char, which refuses them.
          if (lead >= 0xC2 && lead <= 0xDF && end_ - p_ >= 2 && (static_cast<unsigned char>(p_[1]) & 0xC0) == 0x80) {
            p_ += 2;
          } else if (!utf8_char()) {
            return false;
          }
        } while (p_ != end_ && static_cast<unsigned char>(*p_) >= 0x80);
        continue;
      }
      if (c != '\\') return false;  // a raw control character
      escaped = true;
      ++p_;
      if (p_ == end_) return false;
      char e = *p_++;
      if (e == 'u') {
        unsigned unit;
        if (!hex4(unit)) return false;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          unsigned low;
          if (!literal("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
        }
      } else {
        switch (e) {
          case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': break;
          default: return false;
        }
      }
    }
    // The body is the raw text between the quotes, with escapes not yet decoded.
    body = std::string_view(start, static_cast<std::size_t>(p_ - start));
    ++p_;
    return true;
  }

  bool digits() {
    const char* start = p_;
    while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    return p_ != start;
  }

  // Follows the JSON number grammar. In "01" only the 0 is taken here, so the 1 left behind makes
  // the caller fail. A leading '+' is refused.
  bool number() {
    eat('-');
    if (eat('0')) {
    } else if (p_ != end_ && *p_ >= '1' && *p_ <= '9') {
      digits();
    } else {
      return false;
    }
    if (eat('.') && !digits()) return false;
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (!eat('+')) eat('-');
      if (!digits()) return false;
    }
    return true;
  }

  bool value(int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '"': {
        std::string_view body;
        bool escaped = false;
        return string(body, escaped);
      }
      case 't': return literal("true");
      case 'f': return literal("false");
      case 'n': return literal("null");
      case '[': {
        if (depth >= kMaxDepth) return false;
        ++p_;
        skip_ws();
        if (eat(']')) return true;
        for (;;) {
          if (!value(depth + 1)) return false;
          skip_ws();
          if (eat(']')) return true;
          if (!eat(',')) return false;
          skip_ws();
        }
      }
      case '{': {
        if (depth >= kMaxDepth) return false;
        ++p_;
        skip_ws();
        if (eat('}')) return true;
        for (;;) {
          std::string_view key;
          bool escaped = false;
          if (!string(key, escaped)) return false;
          skip_ws();
          if (!eat(':')) return false;
          skip_ws();
          if (!value(depth + 1)) return false;
          skip_ws();
          if (eat('}')) return true;
          if (!eat(',')) return false;
          skip_ws();
        }
      }
      default: return number();
    }
  }

  const char* p_;
  const char* end_;
};

// Example: U+00E9 gives the bytes C3 A9.
void append_utf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// `c | 0x20` lowercases A–F. There is no check for other bytes, so the digits must already be
// known valid.
unsigned hex4_at(std::string_view s, std::size_t i) {
  unsigned v = 0;
  for (std::size_t k = i; k < i + 4; ++k) {
    char c = s[k];
    v = (v << 4) | static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  return v;
}

}  // namespace

// The reset keeps bits and views from a previous line from leaking into this one.
bool parse_entry_line(std::string_view line, RawEntry& entry) {
  entry = RawEntry{};
  return LineParser(line).parse(entry);
}

std::string decode_json_string(std::string_view body) {
  std::string out;
  decode_json_string(body, out);
  return out;
}

void decode_json_string(std::string_view body, std::string& out) {
  // The body's size is enough room: decoding never lengthens text, since six escape bytes give at
  // most three output bytes and a twelve-byte pair gives four.
  out.reserve(out.size() + body.size());
  for (std::size_t i = 0; i < body.size();) {
    std::size_t next = body.find('\\', i);
    if (next == std::string_view::npos) {
      out.append(body.substr(i));
      break;
    }
    out.append(body.substr(i, next - i));
    // There is no bounds check: a validated body never ends on a lone backslash.
    char e = body[next + 1];
    i = next + 2;
    switch (e) {
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        unsigned cp = hex4_at(body, i);
        i += 4;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          unsigned low = hex4_at(body, i + 2);
          i += 6;
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        append_utf8(out, cp);
        break;
      }
      // Covers `\"`, `\\` and `\/`, each of which stands for its own character.
      default: out += e; break;
    }
  }
}

}  // namespace zelvaro::activity
