// The speed table's pairs, timed by turns (alternate.h): for each pair, the library's work,
// its reference's and its peers' in one thread by processor time, after a check that the
// library and the reference write the same pixels. Writes one JSON file for bench/table.py.
//
//   pairs_bench --out FILE [--filter TEXT] [--rounds N] [--sample SECONDS]
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "pairs.h"

namespace qdv::bench {
namespace {

// The first field of /proc/loadavg, the one-minute average, kept as text because it goes into the
// JSON as a bare number; "0" keeps the JSON valid when nothing can be read.
std::string LoadAverage() {
  std::ifstream f("/proc/loadavg");
  std::string one;
  f >> one;
  return one.empty() ? "0" : one;
}

std::string SpreadJson(const Spread& s) {
  std::ostringstream o;
  o.precision(6);
  o << "{\"median\": " << s.median << ", \"low\": " << s.low << ", \"high\": " << s.high << "}";
  return o.str();
}

// A JSON string with quotes and backslashes escaped: a"b becomes "a\"b".
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
  return out + "\"";
}

// One pair's JSON object.
std::string Measure(const std::string& name, const std::function<Pair()>& make, int rounds, double sample) {
  // The list holds only factories, so a pair's screen and bitmaps are built here, just before its
  // own timing.
  Pair pair = make();
  AttachPeers(name, pair);
  std::ostringstream o;
  o.precision(6);
  o << Quote(name) << ": {\"calls\": " << pair.calls;
  uint64_t pixels = 0;
  // The check also fills `pixels`, so it has to run before the timing results are written. On a
  // difference the object closes with an error and no timings, and the run goes on to the next
  // pair.
  const std::string differ = pair.check(pixels);
  if (!differ.empty()) return o.str() + ", \"error\": " + Quote("the reference's pixels differ: " + differ) + "}";
  // This order fixes the indices into per_call: 0 the library, 1 the reference, peers from 2.
  std::vector<Batch> contenders = {pair.library, pair.reference};
  for (const auto& peer : pair.peers) contenders.push_back(peer.second);
  const auto per_call = Alternate(contenders, rounds, sample);
  o << ", \"pixels\": " << pixels << ", \"library_s\": " << SpreadJson(SpreadOf(per_call[0]));
  o << ", \"reference_s\": " << SpreadJson(SpreadOf(per_call[1]))
    << ", \"ratio\": " << SpreadJson(RatioSpread(per_call, 1, 0)) << ", \"peers\": {";
  // A lead is the peer's time over the library's, round by round: 3 ns against 2 ns gives 1.5, so
  // above 1 the library is faster.
  for (size_t p = 0, k = 2; p < pair.peers.size(); ++p, ++k) {
    o << (p ? ", " : "") << Quote(pair.peers[p].first) << ": {\"seconds\": " << SpreadJson(SpreadOf(per_call[k]))
      << ", \"lead\": " << SpreadJson(RatioSpread(per_call, k, 0)) << "}";
  }
  // Closes the peers, then the pair's object.
  return o.str() + "}}";
}

int Main(int argc, char** argv) {
  std::string out, filter;
  // With 21 rounds, SpreadOf takes the sorted values at indices 5, 10 and 15.
  int rounds = 21;
  double sample = 0.004;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--out") out = value;
    else if (flag == "--filter") filter = value;
    else if (flag == "--rounds") rounds = std::max(1, std::stoi(value));
    else if (flag == "--sample") sample = std::stod(value);
    else return std::fprintf(stderr, "pairs_bench: unknown option %s\n", flag.c_str()), 2;
  }
  if (out.empty())
    return std::fprintf(stderr, "usage: pairs_bench --out FILE [--filter TEXT] [--rounds N] [--sample S]\n"), 2;
  std::ostringstream json;
  json << "{\"context\": {\"load_before\": " << LoadAverage() << ", \"rounds\": " << rounds
       << ", \"sample_s\": " << sample << "}, \"pairs\": {";
  bool first = true;
  for (auto& [name, make] : PairList()) {
    // The filter matches any part of a name, with case.
    if (!filter.empty() && name.find(filter) == std::string::npos) continue;
    std::cerr << "  " << name << "\n";
    json << (first ? "" : ",\n") << Measure(name, make, rounds, sample);
    first = false;
  }
  json << "}, \"load_after\": " << LoadAverage() << "}\n";
  // Opened only after every pair is measured, so a run that stops early leaves an existing file as
  // it was.
  std::ofstream file(out);
  file << json.str();
  return file ? 0 : 1;
}

}  // namespace
}  // namespace qdv::bench

int main(int argc, char** argv) { return qdv::bench::Main(argc, argv); }
