// The hair object's settings group "pp毛发o", as the add-on's panel keeps it.
#pragma once
#include "builders/property_builders.h"

struct HairSettings {
  int strands = 2000;
  int columns = 2;
  bool tube = false;
  bool thinning = true;
  int segments = 14;           // segments of the longest strand
  float thinDistance = 0.05f;  // strands closer than this on average are left out
  const char* protectGroup = "hairline";
};

// Creates "pp毛发o" on the hair object with every member the library reads.
PropGroup& AddHairSettings(PropBuilder& props, Object* hair, const HairSettings& s);

// The changed flags the script layer raises before a full rebuild and clears afterwards.
void SetRebuildFlags(const PropGroup& settings, bool on);
