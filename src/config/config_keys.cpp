#include "config/config_keys.h"

#include <algorithm>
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
  std::string_view prefix;           // what every key starts with
  int afterPrefix = 0;               // the node the prefix leads to
};

int AddNode(KeyTrie& trie) {
  trie.child.resize(trie.child.size() + static_cast<std::size_t>(trie.classes), 0);
  trie.testAt.push_back(-1);
  trie.needsBlank.push_back(false);
  return static_cast<int>(trie.testAt.size()) - 1;
}

std::size_t CommonPrefix(const std::array<KeyTest, kSlotCount>& tests) {
  std::string_view first = tests[0].key;
  std::size_t length = first.size();
  for (const KeyTest& t : tests) {
    const auto end = first.begin() + static_cast<std::ptrdiff_t>(length);
    length = static_cast<std::size_t>(
        std::mismatch(first.begin(), end, t.key.begin(), t.key.end()).first - first.begin());
  }
  return length;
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
  trie.prefix = tests[0].key.substr(0, CommonPrefix(tests));
  for (char c : trie.prefix)
    trie.afterPrefix = trie.child[static_cast<std::size_t>(trie.afterPrefix * trie.classes) +
                                  trie.charClass[static_cast<unsigned char>(c)]];
  return trie;
}

const KeyTrie& Trie() {
  static const KeyTrie trie = BuildTrie();
  return trie;
}

std::array<KeyTest, kSlotCount> BuildTests() {
  std::array<KeyTest, kSlotCount> tests{};
  for (std::size_t i = 0; i < ReadOrder.size(); ++i) {
    const SlotInfo& info = InfoOf(ReadOrder[i]);
    tests[i] = KeyTest{ReadOrder[i], info.key, info.searchWithBlank};
  }
  return tests;
}

// The tests whose search text starts at text[at], where the prefix is known to stand.
std::uint64_t KeysAt(const KeyTrie& trie, std::string_view text, std::size_t at) {
  std::uint64_t found = 0;
  int node = trie.afterPrefix;
  for (std::size_t j = at + trie.prefix.size(); j < text.size(); ++j) {
    const std::uint8_t cls = trie.charClass[static_cast<unsigned char>(text[j])];
    if (cls == 0) break;
    node = trie.child[static_cast<std::size_t>(node * trie.classes) + cls];
    if (node == 0) break;
    const int test = trie.testAt[static_cast<std::size_t>(node)];
    if (test < 0) continue;
    const bool blankFollows = j + 1 < text.size() && text[j + 1] == ' ';
    if (!trie.needsBlank[static_cast<std::size_t>(node)] || blankFollows)
      found |= std::uint64_t{1} << test;
  }
  return found;
}

}  // namespace

const std::array<KeyTest, kSlotCount>& KeyTests() {
  static const std::array<KeyTest, kSlotCount> tests = BuildTests();
  return tests;
}

// Every search text starts with the common prefix, so only the places where it stands are
// looked at: a line without it, like most lines of a file that is no colour file, costs one
// search.
std::uint64_t KeysInText(std::string_view text) {
  const KeyTrie& trie = Trie();
  std::uint64_t found = 0;
  for (std::size_t at = text.find(trie.prefix); at != std::string_view::npos;
       at = text.find(trie.prefix, at + 1))
    found |= KeysAt(trie, text, at);
  return found;
}
