// The groom registry: one groom per hair particle system, keyed by the ParticleSystem* that the
// script layer passes to every hair export.
//
// A groom pointer obtained from a lookup is valid only until the next call that creates or
// removes a groom.
#pragma once
#include <vector>

#include "hair/hair卍.h"

// Every groom, in creation order (a removal moves the last groom into the freed slot).
extern std::vector<卍头发> L卍头发G;

// The standalone particle-hair wrapper, reset by 凸灬发; no other operation fills it.
extern 卍发 g卍发;

// Finds the groom of psys, creating it (strands read, flags bound, children per the argument)
// when there is none or its objects are no longer usable. An existing
// usable groom is returned unchanged. Null when psys is null, and while no file is cached for a
// groom whose objects the caller does not pass again (they cannot be checked then).
卍头发* 头发罒凷(ParticleSystem* psys, Object* scalp, Object* hair, bool children);

// The groom of psys, or null (reported, except for a groom dropped because its objects are no
// longer usable, and one kept while no file is cached to check them against).
卍头发* ψ头发罒(ParticleSystem* psys);

// Destroys groom k (reset with its console lines) and moves the last groom into its slot.
void 凵头发(size_t k);

// Destroys every groom.
void 凵头发G();

// Whether the hair object of a groom can still be used: it must be one of the cached file's
// objects (without a cached file, the address `passed` to the current export), then pass the
// object validity test. Nothing is read otherwise.
bool b头发物可用(Object* o, const Object* passed = nullptr);

// Whether the scalp cache still names live host data: the scalp object must be one of the cached
// file's objects (without a cached file, the address `passed` to the current export) and still
// hold the bound mesh. Checked on every lookup; nothing is read otherwise.
bool b头皮可用(const 卍发& g, const Object* passed = nullptr);

// The children choice of the last 凸凷L发0 for psys (false before any): 记子选 records it, b子选
// reads it, 忘子选 forgets every choice (the library as loaded).
void 记子选(const ParticleSystem* psys, bool children);
bool b子选(const ParticleSystem* psys);
void 忘子选();
