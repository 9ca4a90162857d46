#pragma once
// What the device manager tells the application about the link. Both calls run on the thread that
// connects or disconnects (the UI thread, or the upgrade thread during its reconnection; for a
// dropped connection, the thread whose send found the device unwritable), while the manager holds
// its connection lock: a listener may read the manager (GetProtocol,
// IsDeviceConnected, SetConnected) and send, but must not connect, disconnect or enumerate from
// inside a call, nor wait for a thread that does. A send whose write the driver abandons takes the
// link down all the same (DropConnection): OnDisconnectDevice then runs nested in the call that sent.
//
// Call points, in CDeviceManager:
//   OnConnectDevice     once for each ConnectDevice whose new protocol object has opened its
//                       device and attached to the receive thread, after the path was stored.
//                       ConnectDevice returns TRUE when the link is still up after the call, FALSE
//                       when a send from the call took it down.
//   OnDisconnectDevice  after every teardown, once the protocol object has been disconnected and the
//                       manager's pointer cleared:
//                       - DisconnectDevice while a device is connected (none: no call);
//                       - ConnectDevice while a device is connected: first, for the old connection;
//                       - ConnectDevice that fails: for the new object. A failed ConnectDevice that
//                         replaced a connection therefore calls it twice; a successful one calls
//                         OnDisconnectDevice, then OnConnectDevice;
//                       - DropConnection for the connected object (a write the driver never ended).
//   Neither is called by a refused ConnectDevice(index), by ConnectFirstIfNone when a device is
//   connected already or none was found, nor by the manager's destruction.
struct IDeviceConnectionListener
{
    virtual void OnConnectDevice() = 0;
    virtual void OnDisconnectDevice() = 0;

protected:
    ~IDeviceConnectionListener() = default;
};
