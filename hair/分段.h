// Segmentation of a groom into hair strips: the cross-section vertices of every sample of every
// strand (frame, width profile, root pull-back, bow, the four cross-section shapes), and their
// numbering into faces with per-corner texture coordinates and the root, tip and ring lists.
//
// The hair build runs Δfor分段 once per build:
//
//   卍分段L out;
//   Δfor分段(groom, N, maxPoints, children, bp毛数变了, bp面点数变了, bp毛seg数变了, out);
//   // out.points.size() vertices, out.faceCount() faces with their corner UVs
//
// Strand i (i = 0 … N − 1 of groom.activeStrands(), never past the end of that list) is
//   - left out when groom.deleteMask[i] is set (only indices inside the mask are read),
//   - the end of the build when its columns is not 1 … 4: it and every later strand add nothing,
//     and what earlier strands added stays,
//   - left out when it has fewer than two samples,
// and otherwise adds (columns + 1) · n vertices and (n − 1) · k faces (k = columns, plus one
// closing face per segment when columns ≥ 2 and groom.triangleFlags[i] is set). Every strand
// adds columns + 1 ≤ 5 entries to each of roots, tips, rings0 and rings1, so N · 5 entries always
// hold each list.
//
// The exact counts come first (Δ分段数); each strand then writes only its own slice of every
// list, so strands are built side by side on worker threads. Console lines and reports come out
// in strand order, as one thread gives them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "hair/hair卍.h"

// What a segmentation of a groom would add, computed from the plan without building anything.
struct 卍分段数 {
  size_t vertices = 0;  // entries of the point list
  size_t faces = 0;     // faces (four corners each, with a texture record of four corners)
  size_t indices = 0;   // entries of each of roots, tips, rings0, rings1
  int32_t strands = 0;  // strands that take indices
};

// Corners of every face the segmentation makes.
constexpr int32_t kStripFaceCorners = 4;

// Where one strand's strip lies in the lists of a build: its (samples − 1) · k faces start at
// face (k = columns, plus the closing face of every segment when closed), and cross-section C
// has the vertices vertex + C · (columns + 1) + j, j = 0 … columns. samples ≥ 2, columns 1 … 4;
// closed only with columns ≥ 2.
struct 卍条位 {
  int32_t vertex = 0;
  int32_t face = 0;
  int32_t samples = 0;
  int32_t columns = 0;
  bool closed = false;
};

// The lists of one build, in emission order.
struct 卍分段L {
  sl::BulkVector<卍Vector> points;  // every vertex, strand by strand, sample by sample
  sl::BulkVector<int32_t> corners;  // every face's four vertex indices, face by face
  sl::BulkVector<LoopUV> uvs;       // the texture coordinates of every corner, as corners
  std::vector<int32_t> roots;       // each strand's first cross-section
  std::vector<int32_t> tips;        // each strand's last cross-section
  std::vector<int32_t> rings0;      // the same indices as roots
  std::vector<int32_t> rings1;      // each strand's second cross-section
  std::vector<卍条位> strips;       // the strip of every strand that took indices, in order

  size_t faceCount() const { return corners.size() / kStripFaceCorners; }
};

// Counts of Δfor分段(groom, N, ...) on the groom's current plan (the same strands left out, the
// same stop). N ≤ 0, or a groom without active strands, gives zero counts.
卍分段数 Δ分段数(const 卍头发& groom, int32_t N);

// Builds the strips of strands 0 … N − 1 of the groom's active strands and appends them to out.
//
// Reads: the settings group "pp毛发o" of groom.o发 ("fp根宽", "fp中宽", "fp尾宽", "fp宽指数",
// "fp宽因子", "fp自动宽因子", "fp根延长", "fp弓因子", "bp自动弓方向", "bp随机方向",
// "fpUV缩放因子"), the plan's column-weight flag (groom.plan), groom.deleteMask and
// groom.triangleFlags, and per strand samples, columns and pointSides. Without the settings group
// nothing is added.
//
// Writes per strand: keySides (resampled from pointSides when one of the three changed flags is
// set, or when the kept list does not have one entry per sample), keyBows (columns ≥ 2),
// keyCentres (columns ≥ 2: per sample the inner vertex indices) and faceIds, and appends each
// strip's place to out.strips (its first face counted in out's lists, its first vertex as the
// corners name it); a strand that
// takes no indices in this build (left out, at or after the stop, or past N) is left with empty
// faceIds and keyCentres. Appends one texture record of four (u, v) corners per face to out.uvs;
// the indices of this call's faces and vertices count from 0.
//
// maxPoints ("ip毛点数Max") and children are accepted for the caller's convenience and not used.
// Returns the number of strands that took indices. Bad values in the groom or the settings give
// reports and neutral geometry, never an exception (an allocation failure still propagates to
// the export guard).
int32_t Δfor分段(卍头发& groom, int32_t N, int32_t maxPoints, bool children, bool hairCountChanged,
                 bool layoutChanged, bool segCountChanged, 卍分段L& out);

// The same with the seed of the random side directions ("bp随机方向") given: each strand draws
// from a generator seeded by randomSeed and its index, so the sides do not depend on the order
// or the threads the strands are built on. The form above seeds from the tick count.
int32_t Δfor分段(卍头发& groom, int32_t N, int32_t maxPoints, bool children, bool hairCountChanged,
                 bool layoutChanged, bool segCountChanged, 卍分段L& out, uint64_t randomSeed);

// The spread factor of three-column strips for bow factor p: the inner lines lie k3 · |L − M| on
// either side of the bowed middle (1/3 for p = 0).
float f分段k3(float p);
// The offset pair of four-column strips for bow factor p: the inner lines lie 2D · a4 along the
// side and 2D · b4 back from the bow (a4 = 0.25, b4 = 0 for p below 1e-4).
void 分段a4b4(float p, float& a4, float& b4);
