#include "importer/source/reader/plain_data_file_scan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <bit>
#include <cerrno>
#include <cstring>
#include <pugixml.hpp>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/datafile/data_payload.h"
#include "foundation/datafile/datafile_format.h"
#include "foundation/datafile/datafile_text.h"
#include "importer/source/reader/qordata_xml_r3.h"
#include "importer/source/reader/qordata_xml_validation.h"

namespace qor {
namespace {

// Buffers beyond this size are given back once their file is read, not kept for the next one.
constexpr std::size_t kKeptBufferBytes = std::size_t(16) << 20;

// The buffer ends in NUL and then this many more, so sixteen bytes can be read at any position
// up to the NUL.
constexpr std::size_t kPadding = 16;

// The white space the XML parser drops between elements.
inline bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

#if defined(__SSE2__)
// Sixteen bytes at a time: one bit for each byte equal to a.
inline unsigned bytesEqual(__m128i bytes, char a) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(a))));
}
inline __m128i load16(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
#endif

const char* skipXmlSpace(const char* p) {
#if defined(__SSE2__)
  for (;; p += 16) {
    const __m128i bytes = load16(p);
    const unsigned space =
        bytesEqual(bytes, ' ') | bytesEqual(bytes, '\n') | bytesEqual(bytes, '\t') | bytesEqual(bytes, '\r');
    if (space != 0xFFFF) return p + std::countr_one(space);
  }
#else
  while (isXmlSpace(*p)) ++p;
  return p;
#endif
}

// Where a text stops: its end tag's "<", or a byte this scan does not take in the texts it
// hands out: "&" (an entity the parser would expand) and NUL (an embedded zero, or the end of
// the buffer). Descriptions are never handed out, so "&" does not stop them.
template <bool kStopAtAmpersand>
const char* textEnd(const char* p) {
#if defined(__SSE2__)
  for (;; p += 16) {
    const __m128i bytes = load16(p);
    unsigned stops = bytesEqual(bytes, '<') | bytesEqual(bytes, '\0');
    if constexpr (kStopAtAmpersand) stops |= bytesEqual(bytes, '&');
    if (stops != 0) return p + std::countr_zero(stops);
  }
#else
  while (*p != '<' && *p != '\0' && (!kStopAtAmpersand || *p != '&')) ++p;
  return p;
#endif
}

// A text as the reader hands it out: trimmed; one the parser drops (white space only) is empty.
std::string_view handedOutText(const char* begin, const char* end) {
  const std::string_view t = datafile::trimmed(std::string_view(begin, static_cast<std::size_t>(end - begin)));
  return t.empty() ? std::string_view() : t;
}

bool startsWith(const char* p, std::string_view text) {
  // p's buffer ends in NUL and text holds none, so the comparison stops at the end.
  for (const char c : text) {
    if (*p++ != c) return false;
  }
  return true;
}

// A piece of the buffer.
struct Range {
  const char* begin = nullptr;
  const char* end = nullptr;
};

// The bytes around the texts of a record, as the writer repeats them for every record of a tag:
// from the end of the element before to the d text, from there to the v text, and from there
// to the record's end.
struct RecordShape {
  // Bytes to match, followed by kPadding more so they can be compared sixteen at a time.
  struct Piece {
    std::string bytes;
    std::size_t size = 0;
    void assign(const char* begin, const char* end) {
      size = static_cast<std::size_t>(end - begin);
      bytes.assign(begin, size);
      bytes.append(kPadding, '\0');
    }
  };
  Piece head, middle, tail;
  bool known = false;

  void learn(const char* before, Range d, Range v, const char* end) {
    head.assign(before, d.begin);
    middle.assign(d.end, v.begin);
    tail.assign(v.end, end);
    known = true;
  }
  // Whether the buffer holds the piece at p (p at most end, the buffer's NUL).
  static bool matches(const char* p, const char* end, const Piece& piece) {
    if (static_cast<std::size_t>(end - p) < piece.size) return false;
#if defined(__SSE2__)
    // Reads up to fifteen bytes past the piece: within the buffer's padding and the piece's.
    const char* expected = piece.bytes.data();
    std::size_t i = 0;
    for (; i + 16 <= piece.size; i += 16) {
      if (_mm_movemask_epi8(_mm_cmpeq_epi8(load16(p + i), load16(expected + i))) != 0xFFFF) return false;
    }
    if (i == piece.size) return true;
    const unsigned wanted = (1u << (piece.size - i)) - 1;
    const auto same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(load16(p + i), load16(expected + i))));
    return (same & wanted) == wanted;
#else
    return std::memcmp(p, piece.bytes.data(), piece.size) == 0;
#endif
  }
};

}  // namespace

// Reads the document in the shape the writer gives it; every method returns false at the first
// thing it does not recognise.
class PlainDataFileScan::Parser {
 public:
  Parser(PlainDataFileScan& scan, const char* begin, const char* end) : scan_(scan), p_(begin), end_(end) {}

  bool run() {
    if (static_cast<std::size_t>(end_ - p_) >= 3 && startsWith(p_, "\xEF\xBB\xBF")) p_ += 3;
    if (!declaration()) return false;
    skipSpace();
    if (!expect("<qordataxml>")) return false;
    skipSpace();
    std::string_view spec, trace;
    if (!wholeElement("spec", &spec)) return false;
    skipSpace();
    if (!data()) return false;
    skipSpace();
    if (!wholeElement("trace", &trace)) return false;
    skipSpace();
    if (!expect("</qordataxml>")) return false;
    skipSpace();
    return p_ == end_ && headerIsPlainRevision3(spec, trace);
  }

 private:
  void skipSpace() { p_ = skipXmlSpace(p_); }

  bool expect(std::string_view text) {
    if (!startsWith(p_, text)) return false;
    p_ += text.size();
    return true;
  }

  // None, or one of the declarations that leave the encoding UTF-8.
  bool declaration() {
    if (!startsWith(p_, "<?")) return true;
    return expect("<?xml version=\"1.0\"?>") || expect("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") ||
           expect("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
  }

  // <name ...> up to the first </name>, kept whole for the header check (which refuses it
  // unless it is exactly one well-formed element).
  bool wholeElement(std::string_view name, std::string_view* element) {
    const char* start = p_;
    if (*p_ != '<' || !startsWith(p_ + 1, name)) return false;
    const char after = p_[1 + name.size()];
    if (after != '>' && !isXmlSpace(after)) return false;
    const std::string close = "</" + std::string(name) + ">";
    const std::string_view rest(p_, static_cast<std::size_t>(end_ - p_));
    const std::size_t closeAt = rest.find(close);
    if (closeAt == std::string_view::npos) return false;
    const std::string_view whole = rest.substr(0, closeAt + close.size());
    if (whole.find('\0') != std::string_view::npos) return false;
    p_ += whole.size();
    *element = std::string_view(start, whole.size());
    return true;
  }

  bool data() {
    if (expect("<data/>") || expect("<data />")) return true;
    if (!expect("<data>")) return false;
    for (;;) {
      skipSpace();
      if (startsWith(p_, "<s>")) {
        p_ += 3;
        if (!node()) return false;
      } else {
        return expect("</data>");
      }
    }
  }

  bool node() {
    Node node;
    std::string_view id;
    bool hasId = false;
    for (;;) {
      skipSpace();
      if (startsWith(p_, "<t>")) {
        p_ += 3;
        if (!tag(&node)) return false;
      } else if (startsWith(p_, "<s_id")) {
        std::string_view text;
        if (!leaf<true>("s_id", &text)) return false;
        if (!hasId) id = text;
        hasId = true;
      } else if (startsWith(p_, "<s_d")) {
        std::string_view ignored;
        if (!leaf<false>("s_d", &ignored)) return false;
      } else if (expect("</s>")) {
        break;
      } else {
        return false;
      }
    }
    // An unnamed node is kept (it counts, and the empty server may choose it) but not indexed;
    // a repeated name makes the reader refuse the file.
    if (!id.empty()) {
      if (!scan_.nodeIndex_.try_emplace(std::string(id), scan_.nodes_.size()).second) return false;
      scan_.nodeIds_.emplace_back(id);
    }
    scan_.nodes_.push_back(std::move(node));
    return true;
  }

  bool tag(Node* node) {
    const auto begin = static_cast<uint32_t>(scan_.records_.size());
    std::string_view id;
    bool hasId = false;
    for (;;) {
      if (shape_.known && recordOfShape()) continue;
      const char* before = p_;
      skipSpace();
      if (startsWith(p_, "<r>")) {
        p_ += 3;
        if (!record(before)) return false;
      } else if (startsWith(p_, "<t_id")) {
        std::string_view text;
        if (!leaf<true>("t_id", &text)) return false;
        if (!hasId) id = text;
        hasId = true;
      } else if (startsWith(p_, "<t_d")) {
        std::string_view ignored;
        if (!leaf<false>("t_d", &ignored)) return false;
      } else if (expect("</t>")) {
        break;
      } else {
        return false;
      }
    }
    // A tag without an identifier is never read; of a repeated identifier the first one counts.
    if (hasId) {
      const Tag entry{begin, static_cast<uint32_t>(scan_.records_.size()) - begin};
      std::string key(id);
      if (node->tags.try_emplace(key, entry).second) node->tagOrder.push_back(std::move(key));
    }
    return true;
  }

  // The fields of one record, from after its "<r>" (the white space before it starts at
  // before); of a repeated field the first one counts. A record of d and v texts (and an empty
  // x) teaches the shape of the records that follow.
  bool record(const char* before) {
    Fields fields;
    bool seenD = false, seenV = false, seenX = false;
    Range dText, vText;
    int order = 0;  // 1 after a d text, 2 after a v text following it, 3 after an x following that
    for (;;) {
      skipSpace();
      if (p_[0] != '<') return false;
      const char name = p_[1];
      std::string_view* field = nullptr;
      bool* seen = nullptr;
      if (name == 'd') {
        field = &fields.d;
        seen = &seenD;
      } else if (name == 'v') {
        field = &fields.v;
        seen = &seenV;
      } else if (name == 'x') {
        field = &fields.x;
        seen = &seenX;
      } else if (expect("</r>")) {
        break;
      } else {
        return false;
      }
      std::string_view text;
      Range raw;
      if (!shortLeaf(name, &text, &raw)) return false;
      if (!*seen) *field = text;
      *seen = true;
      if (order == 0 && name == 'd' && raw.begin) {
        dText = raw;
        order = 1;
      } else if (order == 1 && name == 'v' && raw.begin) {
        vText = raw;
        order = 2;
      } else if (order == 2 && name == 'x' && text.empty()) {
        order = 3;
      } else {
        order = -1;
      }
    }
    scan_.records_.push_back(fields);
    if (order == 2 || order == 3) {
      shape_.learn(before, dText, vText, p_);
    } else {
      shape_.known = false;
    }
    return true;
  }

  // A record in the shape learnt last: the same bytes around its d and v texts. Its fields are
  // what record() gives for it, as the texts hold no "<", "&" or NUL and all else is the same.
  // False, with nothing consumed, for a record of another shape (or anything else).
  bool recordOfShape() {
    const char* p = p_;
    if (!shape_.matches(p, end_, shape_.head)) return false;
    const char* d = p + shape_.head.size;
    const char* dEnd = textEnd<true>(d);
    if (!shape_.matches(dEnd, end_, shape_.middle)) return false;
    const char* v = dEnd + shape_.middle.size;
    const char* vEnd = textEnd<true>(v);
    if (!shape_.matches(vEnd, end_, shape_.tail)) return false;
    scan_.records_.push_back(Fields{handedOutText(d, dEnd), handedOutText(v, vEnd), std::string_view()});
    p_ = vEnd + shape_.tail.size;
    return true;
  }

  // <n>text</n>, <n/> or <n /> for a one-letter name n, at p_; *raw is the text as it stands
  // (null for the empty forms).
  bool shortLeaf(char name, std::string_view* text, Range* raw) {
    const char* p = p_ + 2;
    if (*p == '>') {
      const char* begin = ++p;
      p = textEnd<true>(p);
      if (p[0] != '<' || p[1] != '/' || p[2] != name || p[3] != '>') return false;
      *text = handedOutText(begin, p);
      *raw = Range{begin, p};
      p_ = p + 4;
      return true;
    }
    *text = std::string_view();
    if (p[0] == ' ') ++p;
    if (p[0] != '/' || p[1] != '>') return false;
    p_ = p + 2;
    return true;
  }

  // The same for a longer name; the text of a description is never handed out.
  template <bool kHandedOut>
  bool leaf(std::string_view name, std::string_view* text) {
    const char* p = p_ + 1 + name.size();
    if (*p == '>') {
      const char* begin = ++p;
      p = textEnd<kHandedOut>(p);
      if (p[0] != '<' || p[1] != '/' || !startsWith(p + 2, name) || p[2 + name.size()] != '>') return false;
      *text = handedOutText(begin, p);
      p_ = p + 3 + name.size();
      return true;
    }
    *text = std::string_view();
    if (p[0] == ' ') ++p;
    if (p[0] != '/' || p[1] != '>') return false;
    p_ = p + 2;
    return true;
  }

  // The header and trace parsed as the reader parses them, and validated the same way: the
  // file is read here only when it is a valid revision-3 file stored plain.
  static bool headerIsPlainRevision3(std::string_view spec, std::string_view trace) {
    std::string header;
    header.reserve(spec.size() + trace.size() + 64);
    header.append("<qordataxml>").append(spec).append("<data/>").append(trace).append("</qordataxml>");
    pugi::xml_document document;
    if (!document.load_buffer(header.data(), header.size(), datafile::kReadParseOptions, pugi::encoding_utf8)) {
      return false;
    }
    DataFileSpec found;
    QString error, detail;
    return validateDataFile(document, &found, &error, &detail) && found.revision == datafile::kRevision3 &&
           found.mode == datafile::Mode::Plain;
  }

  PlainDataFileScan& scan_;
  const char* p_;
  const char* end_;
  RecordShape shape_;
};

PlainDataFileScan::PlainDataFileScan() = default;
PlainDataFileScan::~PlainDataFileScan() = default;

void PlainDataFileScan::clear() {
  size_ = 0;
  records_.clear();
  nodes_.clear();
  nodeIds_.clear();
  nodeIndex_.clear();
}

void PlainDataFileScan::release() {
  clear();
  if (capacity_ > kKeptBufferBytes) {
    buffer_.reset();
    capacity_ = 0;
  }
  if (records_.capacity() * sizeof(Fields) > kKeptBufferBytes) std::vector<Fields>().swap(records_);
}

bool PlainDataFileScan::scan(const QString& path, qint64 maxFileBytes) {
  release();
  if (!readFile(path, maxFileBytes) || !Parser(*this, buffer_.get(), buffer_.get() + size_).run()) {
    clear();
    return false;
  }
  return true;
}

bool PlainDataFileScan::readFile(const QString& path, qint64 maxFileBytes) {
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 && info.st_size <= maxFileBytes;
  if (ok) {
    const auto size = static_cast<std::size_t>(info.st_size);
    if (capacity_ < size + 1 + kPadding) {
      buffer_.reset(new char[size + 1 + kPadding]);
      capacity_ = size + 1 + kPadding;
    }
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::read(fd, buffer_.get() + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ok = done == size;
    size_ = done;
    std::memset(buffer_.get() + done, 0, 1 + kPadding);  // the scan stops at the first NUL
  }
  ::close(fd);
  return ok;
}

std::size_t PlainDataFileScan::chooseNode(std::string_view server) const {
  return QordataXMLr3::ChooseNode(server, nodeIndex_, nodes_.size());
}

const std::vector<std::string>& PlainDataFileScan::tagIds(std::string_view node) const {
  static const std::vector<std::string> kNone;
  const std::size_t n = chooseNode(node);
  return n == QordataXMLr3::kNoNode ? kNone : nodes_[n].tagOrder;
}

bool PlainDataFileScan::recordsOf(std::string_view server, std::string_view tag, std::span<const Fields>* out) const {
  *out = {};
  const std::size_t node = chooseNode(server);
  if (node == QordataXMLr3::kNoNode) return false;
  const auto it = nodes_[node].tags.find(tag);
  if (it != nodes_[node].tags.end())
    *out = std::span<const Fields>(records_).subspan(it->second.begin, it->second.count);
  return true;
}

}  // namespace qor
