/*
 * Validates all the meshes before the output is opened, so a rejected mesh leaves an existing file
 * at that path untouched. Each mesh then goes out as name, positions, UVs and faces, while two
 * running bases shift its own indices to their place in the file. Failure is reported as false
 * plus a message.
 */
#include "tools/demo/obj_writer.h"

#include <cstdio>
#include <memory>

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// An empty uvs list passes as "no UVs"; otherwise each face needs one UV per corner, because the
// writer numbers UVs by counting corners.
bool Check(const PolyMesh& m, std::string& error) {
  if (!m.uvs.empty() && m.uvs.size() != m.faces.size())
    return error = m.name + ": texture coordinates for " + std::to_string(m.uvs.size()) + " of " +
                   std::to_string(m.faces.size()) + " faces",
           false;
  for (size_t j = 0; j < m.faces.size(); ++j) {
    if (!m.uvs.empty() && m.uvs[j].size() != m.faces[j].size())
      return error = m.name + ": face " + std::to_string(j) + " corners and UVs differ", false;
    for (int v : m.faces[j])
      if (v < 0 || static_cast<size_t>(v) >= m.vertices.size())
        return error =
                   m.name + ": face " + std::to_string(j) + " names vertex " + std::to_string(v),
               false;
  }
  return true;
}
}  // namespace

bool WriteObj(const std::string& path, const std::vector<const PolyMesh*>& meshes,
              std::string& error) {
  for (const PolyMesh* m : meshes)
    if (!Check(*m, error)) return false;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "w"));
  if (!file) return error = "cannot write " + path, false;
  std::FILE* f = file.get();
  std::fprintf(f, "# strandloom demo\n");
  // OBJ indices start at 1: after a first mesh of 4 vertices, vertex 0 of the second is written as
  // 5.
  size_t vertexBase = 1, uvBase = 1;
  for (const PolyMesh* m : meshes) {
    std::fprintf(f, "o %s\n", m->name.c_str());
    for (const V3& v : m->vertices) std::fprintf(f, "v %.6f %.6f %.6f\n", v.x, v.y, v.z);
    for (const auto& face : m->uvs)
      for (const auto& uv : face) std::fprintf(f, "vt %.6f %.6f\n", uv[0], uv[1]);
    size_t uv = uvBase;
    for (size_t j = 0; j < m->faces.size(); ++j) {
      std::fputc('f', f);
      for (int v : m->faces[j]) {
        if (m->uvs.empty())
          std::fprintf(f, " %zu", vertexBase + v);
        else
          std::fprintf(f, " %zu/%zu", vertexBase + v, uv++);
      }
      std::fputc('\n', f);
    }
    vertexBase += m->vertices.size();
    uvBase = uv;
  }
  if (std::ferror(f)) return error = "error writing " + path, false;
  // Closing flushes buffered data, so a full disk may show up only here. release() keeps the
  // deleter from closing the file again.
  if (std::fclose(file.release()) != 0) return error = "error closing " + path, false;
  return true;
}
