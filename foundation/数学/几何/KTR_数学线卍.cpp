/*
 * Measures a polyline segment by segment and places samples at equal steps along its length. 乙
 * stores the points and clears b已集, 集一一段 fills the table and sets it, and 点在线 builds the table
 * when the flag is clear, then walks it once. Code that changes Lv directly must clear the flag
 * too, or the old lengths stay in use.
 */
#include "foundation/数学/几何/KTR_数学线卍.h"

#include "foundation/string/KTR_string.h"

void 卍点在线::乙(const std::vector<卍Vector>& Lt) {
  if (Lt.empty()) {
    ReportAssertion("", "◆", "Lt.empty()", __LINE__, "卍点在线::乙", __FILE__);
    return;
  }
  Lv = Lt;
  b已集 = false;
}

void 集一一段(卍点在线& line, const std::vector<卍Vector>* segments) {
  const std::vector<卍Vector>& Lv = line.Lv;
  if (Lv.empty()) {
    ReportAssertion("", "◆", "Lv.empty()", __LINE__, "卍点在线::集一一段", __FILE__);
    return;
  }
  const size_t n = Lv.size();
  line.f总长 = 0.0f;
  line.L段.assign(n, 卍线段{});
  if (n <= 1) {
    Print短线(n);
    return;
  }
  for (size_t i = 1; i < n; ++i) {
    const bool supplied = segments != nullptr && i - 1 < segments->size();
    卍线段& seg = line.L段[i];
    seg.段向 = supplied ? (*segments)[i - 1] : Lv[i - 1] - Lv[i];
    seg.每段实 = Length(seg.段向);
    line.f总长 += seg.每段实;
    seg.冖长 = line.f总长;
  }
  line.b已集 = true;
}

namespace {
// The line numbers that the resampling's reports name: fixed, so that its console lines stay the
// same when this file changes.
constexpr int kNoPointsLine = 43;
constexpr int kZeroSegmentLine = 60;
}  // namespace

void Print短线(size_t n) { print("★★ ii弓点数 ＜ 2= %d\n", static_cast<int>(n)); }

void 点在线(卍点在线& line, std::vector<卍Vector>& samples, bool reload,
            const std::vector<卍Vector>* segments) {
  // 乙 copies the points out of samples, which is overwritten further down.
  if (reload) line.乙(samples);
  if (line.Lv.empty()) {
    ReportAssertion("★★未集段", "◆", "Lv.empty()", kNoPointsLine, "卍点在线::点在线", __FILE__);
    return;
  }
  if (samples.empty()) samples.resize(line.Lv.size());
  if (!line.b已集) 集一一段(line, segments);
  点在线(line, std::span<卍Vector>(samples));
}

void 点在线(卍点在线& line, std::span<卍Vector> samples) {
  const std::vector<卍Vector>& Lv = line.Lv;
  if (Lv.empty()) {
    ReportAssertion("★★未集段", "◆", "Lv.empty()", kNoPointsLine, "卍点在线::点在线", __FILE__);
    return;
  }
  if (!line.b已集) 集一一段(line);
  const size_t m = samples.size();
  if (m == 0) return;
  // One sample has no spacing: it is the last point.
  line.f间距 = m > 1 ? line.f总长 / static_cast<float>(m - 1) : 0.0f;
  samples[0] = Lv[0];
  if (m > 1 && line.b已集) {
    float d = line.f间距;
    size_t k = 1;
    for (size_t j = 1; j < Lv.size() && k < m; ++j) {
      const 卍线段& seg = line.L段[j];
      // A target within 1e-4 of this segment's end is left to the next segment; d and k carry
      // over, so no segment is walked twice.
      while (k < m && seg.冖长 - d > 1e-4f) {
        if (seg.每段实 < kZeroLength) {
          print("◆ %s ----------行:%d ------ 文件:= %s\n", "\"★★L冖每段实G[i弓点序]二二 0\"",
                kZeroSegmentLine, __FILE__);
          return;
        }
        // 段向 points backwards, so the step runs from the segment's end. With points at 0, 3 and 10
        // on a line and five samples, the spacing is 2.5: the first target gives 3 + (0.5 / 3) ·
        // (−3) = 2.5, the second falls in the next segment and gives 10 + (5 / 7) · (−7) = 5.
        samples[k++] = Lv[j] + ((seg.冖长 - d) / seg.每段实) * seg.段向;
        d += line.f间距;
      }
    }
  }
  // The last target equals the total length, which the tolerance above normally skips, so the end
  // point is set exactly here.
  if (!(samples[m - 1] == Lv.back())) samples[m - 1] = Lv.back();
}
