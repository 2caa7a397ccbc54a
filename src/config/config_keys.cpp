#include "config/config_keys.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A trie of the search texts over the few characters they use, so that finding every key at
// a place in a line costs one step per character instead of one comparison per key.
struct KeyTrie {
  std::array<std::uint8_t, 256> charClass{};  // 0: a character no key has
  int classes = 1;
  std::vector<std::uint16_t> child;  // node * classes + class; 0: none
  std::vector<int> testAt;           // the test whose key ends at a node, or -1
  std::vector<bool> needsBlank;      // that test's search text has a blank after the key
  char first = 0;                    // the character every key starts with
  // The keys by a small hash of their text, for the shortcut: test + 1, 0 for none.
  std::array<std::uint8_t, 256> byHash{};
  // For each test, the tests without a blank whose key is a shorter start of its key.
  std::array<std::uint64_t, kSlotCount> shorterKeys{};
  std::array<std::string_view, kSlotCount> keyOf{};
  std::array<bool, kSlotCount> needsBlankTest{};
};

std::size_t HashOf(std::string_view word) {
  const auto at = [&](std::size_t i) {
    return static_cast<std::size_t>(static_cast<unsigned char>(word[i]));
  };
  return (word.size() * 37 + at(word.size() - 1) * 11 + at(word.size() / 2) * 5) & 255;
}

int AddNode(KeyTrie& trie) {
  trie.child.resize(trie.child.size() + static_cast<std::size_t>(trie.classes), 0);
  trie.testAt.push_back(-1);
  trie.needsBlank.push_back(false);
  return static_cast<int>(trie.testAt.size()) - 1;
}

// The exact keys by hash, and which shorter keys each one starts with, for the shortcut.
void AddShortcut(KeyTrie& trie, const std::array<KeyTest, kSlotCount>& tests) {
  for (std::size_t i = 0; i < tests.size(); ++i) {
    std::size_t slot = HashOf(tests[i].key);
    while (trie.byHash[slot] != 0) slot = (slot + 1) & 255;
    trie.byHash[slot] = static_cast<std::uint8_t>(i + 1);
    trie.keyOf[i] = tests[i].key;
    trie.needsBlankTest[i] = tests[i].withBlank;
    for (std::size_t j = 0; j < tests.size(); ++j)
      if (j != i && !tests[j].withBlank && tests[i].key.starts_with(tests[j].key))
        trie.shorterKeys[i] |= std::uint64_t{1} << j;
  }
}

KeyTrie BuildTrie() {
  const auto& tests = KeyTests();
  KeyTrie trie;
  for (const KeyTest& t : tests)
    for (char c : t.key) {
      auto& cls = trie.charClass[static_cast<unsigned char>(c)];
      if (cls == 0) cls = static_cast<std::uint8_t>(trie.classes++);
    }
  AddNode(trie);
  for (std::size_t i = 0; i < tests.size(); ++i) {
    int node = 0;
    for (char c : tests[i].key) {
      const std::size_t slot = static_cast<std::size_t>(node * trie.classes) +
                               trie.charClass[static_cast<unsigned char>(c)];
      if (trie.child[slot] == 0) {
        const int added = AddNode(trie);
        trie.child[slot] = static_cast<std::uint16_t>(added);
      }
      node = trie.child[slot];
    }
    trie.testAt[static_cast<std::size_t>(node)] = static_cast<int>(i);
    trie.needsBlank[static_cast<std::size_t>(node)] = tests[i].withBlank;
  }
  AddShortcut(trie, tests);
  trie.first = tests[0].key[0];
  for (const KeyTest& t : tests)
    if (t.key[0] != trie.first) std::abort();  // the search below looks only at this character
  return trie;
}

const KeyTrie& Trie() {
  static const KeyTrie kTrie = BuildTrie();
  return kTrie;
}

std::array<KeyTest, kSlotCount> BuildTests() {
  std::array<KeyTest, kSlotCount> tests{};
  for (std::size_t i = 0; i < ReadOrder.size(); ++i) {
    const SlotInfo& info = InfoOf(ReadOrder[i]);
    tests[i] = KeyTest{ReadOrder[i], info.key, info.searchWithBlank};
  }
  return tests;
}

// Walks the trie from text[at], where a key may start, once for both views of the line: as it is (a
// blank ends the walk's matches there) and with every blank removed (blanks are stepped over).
void WalkFrom(const KeyTrie& trie, std::string_view text, std::size_t at, std::uint16_t start,
              LineKeys& keys) {
  int node = 0;
  bool steppedOverBlank = false;
  for (std::size_t j = at; j < text.size(); ++j) {
    if (text[j] == ' ') {
      steppedOverBlank = true;
      continue;
    }
    const std::uint8_t cls = trie.charClass[static_cast<unsigned char>(text[j])];
    if (cls == 0) return;
    node = trie.child[static_cast<std::size_t>(node * trie.classes) + cls];
    if (node == 0) return;
    const int test = trie.testAt[static_cast<std::size_t>(node)];
    if (test < 0) continue;
    const std::uint64_t bit = std::uint64_t{1} << test;
    if (trie.needsBlank[static_cast<std::size_t>(node)]) {
      // Its search text ends in a blank, so it is never found once the blanks are gone.
      if (!steppedOverBlank && j + 1 < text.size() && text[j + 1] == ' ') keys.asWritten |= bit;
      continue;
    }
    if (!steppedOverBlank) keys.asWritten |= bit;
    keys.withoutBlanks |= bit;
    keys.lastStart[static_cast<std::size_t>(test)] = start;
  }
}

}  // namespace

const std::array<KeyTest, kSlotCount>& KeyTests() {
  static const std::array<KeyTest, kSlotCount> kTests = BuildTests();
  return kTests;
}

// Equal texts, compared eight characters at a time: keys are 11 to 19 characters long.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.size() < 8) return a == b;
  std::uint64_t x, y;
  for (std::size_t i = 0; i + 8 < a.size(); i += 8) {
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) return false;
  }
  std::memcpy(&x, a.data() + a.size() - 8, 8);
  std::memcpy(&y, b.data() + b.size() - 8, 8);
  return x == y;
}

// The test whose key is exactly word, or -1.
int ExactKey(const KeyTrie& trie, std::string_view word) {
  if (word.empty()) return -1;
  for (std::size_t slot = HashOf(word); trie.byHash[slot] != 0; slot = (slot + 1) & 255) {
    const int test = trie.byHash[slot] - 1;
    if (SameText(trie.keyOf[static_cast<std::size_t>(test)], word)) return test;
  }
  return -1;
}

void Found(LineKeys& keys, std::uint64_t bits, std::uint16_t start) {
  keys.asWritten |= bits;
  keys.withoutBlanks |= bits;
  for (; bits != 0; bits &= bits - 1)
    keys.lastStart[static_cast<std::size_t>(std::countr_zero(bits))] = start;
}

// The common case without the walk: a run of key characters that is exactly one key, followed
// by nothing that removing blanks could join to it. False when the walk must decide.
bool ShortcutFrom(const KeyTrie& trie, std::string_view text, std::size_t at, std::uint16_t start,
                  LineKeys& keys) {
  const auto isKeyChar = [&](std::size_t i) {
    return trie.charClass[static_cast<unsigned char>(text[i])] != 0;
  };
  std::size_t end = at;
  while (end < text.size() && isKeyChar(end)) ++end;
  std::size_t next = end;
  while (next < text.size() && text[next] == ' ') ++next;
  if (next > end && next < text.size() && isKeyChar(next)) return false;
  const int test = ExactKey(trie, text.substr(at, end - at));
  if (test < 0) return false;
  const std::uint64_t bit = std::uint64_t{1} << test;
  if (!trie.needsBlankTest[static_cast<std::size_t>(test)])
    Found(keys, bit, start);
  else if (next > end)
    keys.asWritten |= bit;
  Found(keys, trie.shorterKeys[static_cast<std::size_t>(test)], start);
  return true;
}

// Every key starts with the same character, so only the places where one stands are walked; a line
// that starts with its key, as every line the writer writes, is walked once from its start and has
// no other 'c' after the key but in the few keys that hold one.
void FindLineKeys(std::string_view text, LineKeys& keys) {
  const KeyTrie& trie = Trie();
  keys.asWritten = keys.withoutBlanks = 0;
  std::size_t blanks = 0;
  std::size_t counted = 0;  // blanks are counted in text[0, counted)
  for (std::size_t at = text.find(trie.first); at != std::string_view::npos;
       at = text.find(trie.first, at + 1)) {
    for (; counted < at; ++counted) blanks += text[counted] == ' ';
    const auto start = static_cast<std::uint16_t>(at - blanks);
    if (!ShortcutFrom(trie, text, at, start, keys)) WalkFrom(trie, text, at, start, keys);
  }
}

int KeyStartingLine(std::string_view text) {
  const KeyTrie& trie = Trie();
  if (text.empty() || text[0] != trie.first) return -1;
  std::size_t end = 0;
  while (end < text.size() && trie.charClass[static_cast<unsigned char>(text[end])] != 0) ++end;
  const int test = ExactKey(trie, text.substr(0, end));
  if (test < 0 || trie.shorterKeys[static_cast<std::size_t>(test)] != 0) return -1;
  return test;
}
