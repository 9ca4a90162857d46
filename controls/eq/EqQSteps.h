#pragma once
// The Q table of the equaliser's side handles: 101 steps of Q x 300, and the nearest step of a Q.

namespace SOUI {

enum { EQ_Q_STEPS = 101 };
extern const unsigned short g_awEqQSteps[EQ_Q_STEPS];

// The table key of a Q: trunc((q x 100) x 3) held within 0..65535 (NaN gives 0).
unsigned short EqQKey(double dQ);
// Index 0..100 of the entry nearest the key, the lower index on a tie.
int FindNearestQStep(unsigned short wKey);

} // namespace SOUI
