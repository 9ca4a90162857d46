/*
 * Builds the base event, taking the sender's id and name now, or 0 and null without one.
 */
#include "EventArgs.h"

namespace SOUI {

EventArgs::EventArgs(IObject* pSender)
    : sender(pSender),
      idFrom(pSender ? pSender->GetObjectId() : 0),
      nameFrom(pSender ? pSender->GetObjectName() : nullptr),
      bubbleUp(true),
      handled(0)
{
}

} // namespace SOUI
