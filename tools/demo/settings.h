// The hair object's settings group "pp毛发o", as the add-on's panel keeps it.
#pragma once
#include "tools/demo/host_scene.h"

struct HairSettings {
  int strands = 2000;
  int columns = 2;
  bool tube = false;
  bool thinning = true;
  int segments = 14;            // segments of the longest strand
  float thinDistance = 0.012f;  // strands closer than this on average are left out
  const char* protectGroup = "hairline";
};

// Creates the hair object's property group with "pp毛发o" and every member the library reads.
// Returns the "pp毛发o" group.
IDProperty* AddHairSettings(HostArena& arena, Object* hair, const HairSettings& s);

// The changed flags the script layer raises before a full rebuild and clears afterwards.
void SetRebuildFlags(IDProperty* settings, bool on);
