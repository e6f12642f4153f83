/*
 * These fixtures describe one set of USB devices in three registry formats, so tests can expect
 * the same speed labels from each. Two are constant texts, a property list and a JSON report,
 * which the tests parse themselves. The third is a folder tree written under a root that the
 * caller supplies. Names, serials and speeds must stay in step across all three, because shared
 * tests compare the results against one table.
 */
#pragma once

#include <filesystem>
#include <string>

#include "support/TemporaryDirectory.h"

// One desk of tethered bodies as each registry reports it: a hub with a Canon on USB 2 (serial
// AB1234), a Nikon on USB 3 (serial 3001234) and a Sony on 10 Gbit/s without a serial.
namespace lumora::testing {

// The Canon and the Nikon keep their product names and serials under different keys, so a lookup
// that knows one spelling misses a device. Tests also read entries by position, with the hub first
// and the Nikon second among its children, so a reordering breaks them.
inline constexpr const char* ioregUsbPlane = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>IOObjectClass</key>
	<string>IORegistryEntry</string>
	<key>IORegistryEntryChildren</key>
	<array>
		<dict>
			<key>USB Product Name</key>
			<string>USB3.1 Hub</string>
			<key>UsbLinkSpeed</key>
			<integer>5000000000</integer>
			<key>IORegistryEntryChildren</key>
			<array>
				<dict>
					<key>kUSBProductString</key>
					<string>Canon Digital Camera</string>
					<key>USB Serial Number</key>
					<string>AB1234</string>
					<key>UsbLinkSpeed</key>
					<integer>480000000</integer>
					<key>Built-In</key>
					<false/>
				</dict>
				<dict>
					<key>USB Product Name</key>
					<string>NIKON DSC Z 8</string>
					<key>kUSBSerialNumberString</key>
					<string>3001234</string>
					<key>UsbLinkSpeed</key>
					<integer>5000000000</integer>
					<key>sessionID</key>
					<real>1.5e3</real>
				</dict>
				<dict>
					<key>USB Product Name</key>
					<string>Sony ILCE-7RM5</string>
					<key>UsbLinkSpeed</key>
					<integer>10000000000</integer>
					<key>Port Data</key>
					<data>
					AAEC
					</data>
				</dict>
			</array>
		</dict>
	</array>
</dict>
</plist>
)";

// Speeds are words here, not numbers: high_speed stands for the Canon's 480000000 in the property
// list, and super_speed_plus for the Sony's 10000000000.
inline constexpr const char* systemProfilerUsbReport = R"({
  "SPUSBDataType" : [
    {
      "_name" : "USB31Bus",
      "_items" : [
        {
          "_name" : "USB3.1 Hub",
          "device_speed" : "super_speed",
          "_items" : [
            { "_name" : "Canon Digital Camera", "serial_num" : "AB1234", "device_speed" : "high_speed" },
            { "_name" : "NIKON DSC Z 8", "serial_num" : "3001234", "device_speed" : "super_speed" },
            { "_name" : "Sony ILCE-7RM5", "device_speed" : "super_speed_plus" }
          ]
        }
      ]
    }
  ]
}
)";

// An empty product, serial or speed leaves its file out, so a reader meets a missing attribute and
// not a blank one. Values end in a line break, as sysfs writes them, and speed is in Mbit/s: "480"
// is read back as 480000000 bits per second.
inline void writeSysfsDevice(const std::filesystem::path& root, const std::string& name,
                             const std::string& product, const std::string& serial,
                             const std::string& speed) {
    const auto device = root / name;
    std::filesystem::create_directories(device);
    if (!product.empty()) {
        writeFile(device / "product", product + "\n");
    }
    if (!serial.empty()) {
        writeFile(device / "serial", serial + "\n");
    }
    if (!speed.empty()) {
        writeFile(device / "speed", speed + "\n");
    }
}

// The same desk under /sys/bus/usb/devices, with the root hub and an interface folder.
inline void writeSysfsUsbDevices(const std::filesystem::path& root) {
    writeSysfsDevice(root, "usb2", "xHCI Host Controller", "0000:00:14.0", "10000");
    writeSysfsDevice(root, "2-1", "USB3.1 Hub", "", "5000");
    writeSysfsDevice(root, "2-1.1", "Canon Digital Camera", "AB1234", "480");
    // Three empty texts create just the folder. With no product, serial or speed file in it, the
    // interface must not turn up as a device record.
    writeSysfsDevice(root, "2-1.1:1.0", "", "", "");
    writeFile(root / "2-1.1:1.0" / "bInterfaceClass", "06\n");
    writeSysfsDevice(root, "2-1.2", "NIKON DSC Z 8", "3001234", "5000");
    writeSysfsDevice(root, "2-1.3", "Sony ILCE-7RM5", "", "10000");
}

}  // namespace lumora::testing
