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
// when there is none or its hair object is no longer usable. An existing usable groom is
// returned unchanged. Null when psys is null.
卍头发* 头发罒凷(ParticleSystem* psys, Object* scalp, Object* hair, bool children);

// The groom of psys, or null (reported, except for a groom dropped because its hair object is
// no longer usable).
卍头发* ψ头发罒(ParticleSystem* psys);

// Destroys groom k (reset with its console lines) and moves the last groom into its slot.
void 凵头发(size_t k);

// Destroys every groom.
void 凵头发G();

// Whether a groom can still be used: its hair object (b头发物可用) and its scalp cache
// (b头皮可用). A groom that cannot is dropped by the next lookup.
bool b头发可用(const 卍头发& g);

// Whether the hair object of a groom can still be used: when the context cache knows the file,
// the address must still be one of its objects; then the object validity test.
bool b头发物可用(Object* o);

// Whether the scalp cache still names live host data: a scalp object that was one of the cached
// file's objects when the groom was created must still be one of them and still hold the bound
// mesh (a freed scalp would otherwise be read by every later step). Nothing is read otherwise.
bool b头皮可用(const 卍发& g);
