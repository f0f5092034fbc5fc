// Build tool: checks the mask file against the masks the program opens (every letter their
// screens fill, the lines and columns their lists show, the fields well formed) and stages
// it. Any fault stops the build, naming the mask and what is wrong with it; nothing is
// staged then.
//
//   check_masks <DURNAX.MSK> <staged DURNAX.MSK>

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "lists/mask_catalogue.h"
#include "platform/pc/dos_files.h"
#include "ui/help_topic.h"

int main(int argc, char** argv) {
  using namespace durnax;
  if (argc != 3) {
    std::cerr << "usage: check_masks <mask file> <staged mask file>\n";
    return 2;
  }
  const std::string source = argv[1];
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::cerr << source << ": cannot be read\n";
    return 1;
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::vector<std::string> fileLines = SplitTextLines(bytes);

  int faults = 0;
  for (const MaskUse& use : MaskUses()) {
    const auto page = FindTopic(fileLines, use.name);
    std::vector<std::string> found =
        page ? MaskFaults(use, *page)
             : std::vector<std::string>{"mask \"" + std::string(use.name) + "\": missing"};
    for (const std::string& f : found) std::cerr << source << ": " << f << "\n";
    faults += static_cast<int>(found.size());
  }
  if (faults != 0) return 1;

  std::ofstream out(argv[2], std::ios::binary);
  out << bytes;
  if (!out.flush()) {
    std::cerr << argv[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
