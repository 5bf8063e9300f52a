// (placeholder until contact sheets are written)
#include <string>
#include <vector>

#include "gallery.h"

namespace qdv {

bool WriteContactSheet(const std::string& path, const std::vector<GalleryPage>& pages) { return false; }

}  // namespace qdv
