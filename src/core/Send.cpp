/*
 * Builds function-based handlers, which have no thunk, so calls run the stored function.
 */
#include "core/Send.h"

namespace winery {

// Copies share the name string, so each copy's m_name view stays valid.
BroadcastCallBack::BroadcastCallBack(const void* receiver, std::string_view operationName,
                                     std::function<void(Payload&)> fn)
    : m_receiver(receiver),
      m_fn(std::make_shared<const std::function<void(Payload&)>>(std::move(fn))),
      m_nameStorage(std::make_shared<const std::string>(operationName)),
      m_name(*m_nameStorage) {}

}  // namespace winery
