// The message bus: a process-wide table of handlers per message. Dispatch is synchronous,
// in registration order, over a snapshot of the handler list taken when the send starts,
// so handlers registered during a dispatch hear only later messages and handlers removed
// during a dispatch still hear the current one. Sends may nest.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Payload.h"
#include "core/SendType.h"
#include "core/Singleton.h"

namespace winery {

// A bound handler: a receiver and one of its operations. Two handlers are equal when they
// name the same receiver and the same operation, however and whenever they were made.
class BroadcastCallBack {
public:
    template <class R>
    BroadcastCallBack(R* receiver, void (R::*operation)(Payload&)) : m_receiver(receiver), m_thunk(&Thunk<R>) {
        static_assert(sizeof(operation) <= sizeof(m_op));
        std::memcpy(m_op.data(), &operation, sizeof(operation));
    }
    // A handler made from a function, named by (receiver, operation name).
    BroadcastCallBack(const void* receiver, std::string_view operationName, std::function<void(Payload&)> fn);

    void operator()(Payload& payload) const {
        if (m_fn)
            (*m_fn)(payload);
        else
            m_thunk(const_cast<void*>(m_receiver), m_op.data(), payload);
    }
    bool operator==(const BroadcastCallBack& o) const {
        return m_receiver == o.m_receiver && m_thunk == o.m_thunk && m_op == o.m_op && m_name == o.m_name;
    }
    const void* Receiver() const { return m_receiver; }

private:
    using ThunkFn = void (*)(void*, const unsigned char*, Payload&);
    template <class R>
    static void Thunk(void* receiver, const unsigned char* op, Payload& payload) {
        void (R::*operation)(Payload&);
        std::memcpy(&operation, op, sizeof(operation));
        (static_cast<R*>(receiver)->*operation)(payload);
    }

    const void* m_receiver = nullptr;
    ThunkFn m_thunk = nullptr;
    std::array<unsigned char, 16> m_op{};
    std::shared_ptr<const std::function<void(Payload&)>> m_fn;
    std::shared_ptr<const std::string> m_nameStorage;
    std::string_view m_name;
};

template <class TKey, class TOwner>
class BaseSend : public Singleton<TOwner> {
public:
    // Handlers per key in registration order; a key's list stays once created.
    std::map<TKey, std::vector<BroadcastCallBack>> broadcastTable;

    void BaseRegisterMsg(TKey type, const BroadcastCallBack& callback) {
        auto& list = broadcastTable[type];
        for (const auto& h : list)
            if (h == callback) return;
        list.push_back(callback);
    }
    void BaseUnregisterMsg(TKey type, const BroadcastCallBack& callback) {
        const auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        auto& list = it->second;
        for (auto h = list.begin(); h != list.end(); ++h)
            if (*h == callback) {
                list.erase(h);
                return;
            }
    }
    void BaseSendMsg(TKey type, Payload& objs) {
        const auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        const std::vector<BroadcastCallBack> snapshot = it->second;
        for (const auto& h : snapshot) h(objs);
    }
};

class Send : public BaseSend<SendType, Send> {
public:
    static void SendMsg(SendType _type, Payload& _objs) { Instance().BaseSendMsg(_type, _objs); }
    static void SendMsg(SendType _type, Payload&& _objs = {}) { Instance().BaseSendMsg(_type, _objs); }
    static void RegisterMsg(SendType _type, const BroadcastCallBack& _callback) {
        Instance().BaseRegisterMsg(_type, _callback);
    }
    static void UnregisterMsg(SendType _type, const BroadcastCallBack& _callback) {
        Instance().BaseUnregisterMsg(_type, _callback);
    }
};

}  // namespace winery
