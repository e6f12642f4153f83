/*
 * Lists USB cameras through libudev and keeps the list current while started. start() fills the
 * cached list and launches a thread that waits for hotplug events, enumerates again, replaces the
 * cache and calls the announcement handler. An eventfd wakes that thread so stop() can join it.
 * Separate mutexes guard the udev context, the cached list and the handler, and the first two are
 * never held together.
 */
#include "platform/linux/UdevCameraBrowser.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "platform/Log.h"

namespace lumora::platform {

namespace {

constexpr std::string_view stillImageInterfaceClass = "06";

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    // A non-blank character exists at this point, so last is valid and not before first. For " ab
    // " first is 1 and last is 2, giving a length of 2.
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Treats a value of nothing but blanks like a missing key, so callers never get an empty name or
// serial number.
std::optional<std::string> nonEmptyValue(const std::map<std::string, std::string>& values,
                                         const std::string& key) {
    const auto found = values.find(key);
    if (found == values.end()) {
        return std::nullopt;
    }
    std::string value = trimmed(found->second);
    return value.empty() ? std::nullopt : std::optional(std::move(value));
}

void readValue(std::map<std::string, std::string>& into, const std::string& key,
               const char* value) {
    // udev returns null for an absent value. Leaving the key out keeps contains() meaningful and
    // avoids building a string from null.
    if (value != nullptr) {
        into[key] = value;
    }
}

// Properties and attributes that decide whether a device is a camera and what it is called.
UdevUsbDevice readUsbDevice(struct udev* context, struct udev_device* device) {
    UdevUsbDevice record;
    for (const char* key : {"ID_GPHOTO2", "ID_SERIAL_SHORT"}) {
        readValue(record.properties, key, udev_device_get_property_value(device, key));
    }
    for (const char* key : {"manufacturer", "product"}) {
        readValue(record.attributes, key, udev_device_get_sysattr_value(device, key));
    }
    udev_enumerate* interfaces = udev_enumerate_new(context);
    // Without the interface list the record can still qualify as a camera through ID_GPHOTO2.
    if (interfaces == nullptr) {
        return record;
    }
    // The parent match takes in the device's whole subtree; the DEVTYPE match narrows it to
    // interfaces.
    udev_enumerate_add_match_parent(interfaces, device);
    udev_enumerate_add_match_property(interfaces, "DEVTYPE", "usb_interface");
    udev_enumerate_scan_devices(interfaces);
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(interfaces)) {
        udev_device* interface =
            udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
        // A device can be unplugged between the scan and this lookup, so a null entry is skipped.
        if (interface == nullptr) {
            continue;
        }
        if (const char* interfaceClass =
                udev_device_get_sysattr_value(interface, "bInterfaceClass")) {
            // The text belongs to the udev device, so it is copied before the unref below.
            record.interfaceClasses.emplace_back(interfaceClass);
        }
        udev_device_unref(interface);
    }
    udev_enumerate_unref(interfaces);
    return record;
}

}  // namespace

std::optional<CameraDeviceFacts> udevCameraDeviceFacts(const UdevUsbDevice& device) {
    const bool stillImage = std::ranges::any_of(device.interfaceClasses, [](const auto& value) {
        std::string lowered = trimmed(value);
        std::ranges::transform(lowered, lowered.begin(),
                               [](unsigned char c) { return std::tolower(c); });
        return lowered == stillImageInterfaceClass;
    });
    // Either sign is enough, and for ID_GPHOTO2 its presence counts, whatever its value.
    if (!stillImage && !device.properties.contains("ID_GPHOTO2")) {
        return std::nullopt;
    }
    const auto manufacturer = nonEmptyValue(device.attributes, "manufacturer");
    const auto product = nonEmptyValue(device.attributes, "product");
    std::optional<std::string> name;
    // "Maker" and "Model 5" give "Maker Model 5"; with just one of them the name is that one, and
    // with neither it stays empty.
    if (manufacturer && product) {
        name = *manufacturer + " " + *product;
    } else {
        name = manufacturer ? manufacturer : product;
    }
    return CameraDeviceFacts{
        .isCamera = true,
        .name = name,
        .serialNumber = nonEmptyValue(device.properties, "ID_SERIAL_SHORT"),
        .tetheredCaptureEnabled = true,
    };
}

UdevCameraBrowser::UdevCameraBrowser() : udev_(udev_new()) {
    if (udev_ == nullptr) {
        log::line("Lumora camera browser: udev is not available; no tethered camera is listed");
    }
}

UdevCameraBrowser::~UdevCameraBrowser() {
    // The monitor thread uses udev_, so it must be joined before the context is released.
    stop();
    if (udev_ != nullptr) {
        udev_unref(udev_);
    }
}

void UdevCameraBrowser::start() {
    if (running_ || udev_ == nullptr) {
        return;
    }
    running_ = true;
    {
        // Enumerated before devicesMutex_ is taken, so devices() is not blocked during the scan
        // and the two locks never nest.
        const auto cameras = enumerateCameras();
        std::lock_guard lock(devicesMutex_);
        devices_ = cameras;
    }
    stopDescriptor_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // running_ stays true and monitored_ false, so devices() enumerates on each call instead of
    // serving the cache.
    if (stopDescriptor_ < 0) {
        log::line("Lumora camera browser: no hotplug events (eventfd failed)");
        return;
    }
    monitorThread_ =
        std::thread([this, descriptor = stopDescriptor_] { watchHotplug(descriptor); });
}

void UdevCameraBrowser::stop() {
    if (!running_) {
        return;
    }
    running_ = false;
    if (monitorThread_.joinable()) {
        // An eventfd takes an 8-byte integer; a nonzero one makes it readable, which ends the
        // thread's endless poll.
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(stopDescriptor_, &one, sizeof one);
        monitorThread_.join();
    }
    // Closed after the join, because the thread polls this descriptor until it leaves its loop.
    if (stopDescriptor_ >= 0) {
        close(stopDescriptor_);
        stopDescriptor_ = -1;
    }
    std::lock_guard lock(devicesMutex_);
    monitored_ = false;
}

std::vector<CameraDeviceFacts> UdevCameraBrowser::devices() const {
    {
        std::lock_guard lock(devicesMutex_);
        // The cache is served while the monitor keeps it current, and also when stopped, where it
        // is the last known list.
        if (monitored_ || !running_) {
            return devices_;
        }
    }
    return enumerateCameras();
}

void UdevCameraBrowser::setAnnouncementHandler(std::function<void()> handler) {
    // Waits for a handler call in progress, so the old handler is no longer running once this
    // returns.
    std::lock_guard lock(handlerMutex_);
    handler_ = std::move(handler);
}

std::vector<CameraDeviceFacts> UdevCameraBrowser::enumerateCameras() const {
    std::lock_guard lock(udevMutex_);
    std::vector<CameraDeviceFacts> cameras;
    if (udev_ == nullptr) {
        return cameras;
    }
    udev_enumerate* enumeration = udev_enumerate_new(udev_);
    if (enumeration == nullptr) {
        return cameras;
    }
    udev_enumerate_add_match_subsystem(enumeration, "usb");
    udev_enumerate_add_match_property(enumeration, "DEVTYPE", "usb_device");
    udev_enumerate_scan_devices(enumeration);
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration)) {
        udev_device* device = udev_device_new_from_syspath(udev_, udev_list_entry_get_name(entry));
        if (device == nullptr) {
            continue;
        }
        if (auto facts = udevCameraDeviceFacts(readUsbDevice(udev_, device))) {
            cameras.push_back(std::move(*facts));
        }
        udev_device_unref(device);
    }
    udev_enumerate_unref(enumeration);
    return cameras;
}

void UdevCameraBrowser::watchHotplug(int stopDescriptor) {
    udev_monitor* monitor = nullptr;
    {
        std::lock_guard lock(udevMutex_);
        // The "udev" source delivers events after the udev rules have run, so properties such as
        // ID_GPHOTO2 are already set. The filter is added before receiving is enabled, so
        // unrelated events do not reach the queue.
        monitor = udev_monitor_new_from_netlink(udev_, "udev");
        if (monitor != nullptr &&
            (udev_monitor_filter_add_match_subsystem_devtype(monitor, "usb", "usb_device") < 0 ||
             udev_monitor_enable_receiving(monitor) < 0)) {
            udev_monitor_unref(monitor);
            monitor = nullptr;
        }
    }
    if (monitor == nullptr) {
        log::line("Lumora camera browser: no udev hotplug events; cameras are listed on refresh");
        return;
    }
    {
        std::lock_guard lock(devicesMutex_);
        monitored_ = true;
    }
    pollfd descriptors[2] = {{.fd = udev_monitor_get_fd(monitor), .events = POLLIN},
                             {.fd = stopDescriptor, .events = POLLIN}};
    while (true) {
        if (poll(descriptors, 2, -1) < 0) {
            // A signal merely interrupts the wait; any other poll failure ends the monitoring.
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        // Checked before the monitor's descriptor, so queued hotplug events cannot delay stop().
        if ((descriptors[1].revents & POLLIN) != 0) {
            break;
        }
        if ((descriptors[0].revents & POLLIN) == 0) {
            continue;
        }
        bool changed = false;
        {
            std::lock_guard lock(udevMutex_);
            // Empties the queue without looking at the events: three waiting events lead to one
            // enumeration and one announcement.
            while (udev_device* device = udev_monitor_receive_device(monitor)) {
                udev_device_unref(device);
                changed = true;
            }
        }
        if (changed) {
            const auto cameras = enumerateCameras();
            {
                std::lock_guard lock(devicesMutex_);
                devices_ = cameras;
            }
            // Called after the cache is replaced and its lock released, so a handler may call
            // devices() and sees the new list.
            announce();
        }
    }
    std::lock_guard lock(udevMutex_);
    udev_monitor_unref(monitor);
}

void UdevCameraBrowser::announce() {
    // The handler runs on the monitor thread with this lock held. It must not call
    // setAnnouncementHandler(), which takes the same lock, or stop(), which joins this thread.
    std::lock_guard lock(handlerMutex_);
    if (handler_) {
        handler_();
    }
}

}  // namespace lumora::platform
