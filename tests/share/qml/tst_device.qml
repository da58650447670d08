import QtQuick
import QtQuick.Controls
import QtTest
import Brevane

// The device page against the local service: this device by the transport's identifier, the other devices,
// the connected count, unbinding and its refusal.
Item {
    id: root
    width: 1400
    height: 900

    OverlayHost { id: overlay }
    Item {
        id: stage
        anchors.fill: parent
        Rectangle { anchors.fill: parent; color: Theme.color("page") }
    }

    Component {
        id: pageComponent
        Device { x: 260; y: 80; width: 1100; height: 790 }
    }

    ShareTestCase {
        id: tc
        name: "Device"
        host: overlay
        stage: stage

        property var page: null
        property int seeded: 0

        function init() {
            reset("device")
            TestSupport.setMaxDevices(5)
            // This machine (signed in, so bound) connected, one other PC connected, one phone not.
            admin(["add-device", who.digitalId, TestSupport.deviceId(), "3", "1", "Brevane Test Mac", "Debian 12"])
            admin(["add-device", who.digitalId, "other-pc-" + seeded, "4", "1", "Office PC", "Windows 11"])
            admin(["add-device", who.digitalId, "other-phone-" + seeded, "2", "0", "Phone", "iOS 17"])
            seeded++
        }
        function cleanup() {
            page = null
            TestSupport.setActiveApi(Service.base)
        }

        function openPage() {
            page = createTemporaryObject(pageComponent, stage)
            tryVerify(() => page.controller.others.length > 0, 5000, "devices listed")
            return page
        }
        function otherIndex(model) {
            const others = page.controller.others
            for (let i = 0; i < others.length; ++i)
                if (others[i].model === model && others[i].deviceId.indexOf(String(seeded - 1)) > 0)
                    return i
            return -1
        }

        function test_thisDeviceAndCount() {
            compare(TestSupport.deviceId(), "share-test-machine-0001")
            openPage()
            const c = page.controller
            compare(c.local.deviceId, TestSupport.deviceId())
            compare(c.local.model, "Brevane Test Mac")
            verify(c.local.picture.endsWith("device_mac.svg"))
            for (let i = 0; i < c.others.length; ++i)
                verify(c.others[i].deviceId !== TestSupport.deviceId())
            // Connected: this machine and every "other-pc" seeded so far that is still bound.
            let online = 1
            for (let i = 0; i < c.others.length; ++i)
                if (c.others[i].online)
                    online++
            compare(c.connectedCount, online)
            compare(find("deviceConnectedCount").text, String(online))
            compare(find("deviceMaxValue").text, " / 5")
            const phone = c.others[otherIndex("Phone")]
            verify(phone.picture.endsWith("device_phone.svg"))
            verify(!phone.online)
        }

        function test_maxBeforeConfigLoaded() {
            TestSupport.setMaxDevices(-1)
            openPage()
            compare(find("deviceMaxValue").text, " / -")
        }

        function test_standInLists_data() {
            return [
                { tag: "no device is this one", json: '{"code":200,"data":{"list":[' +
                  '{"device_id":"a","id":7,"model":"A","online":1,"platform":"4","version":"v"},' +
                  '{"device_id":"b","id":8,"model":"B","online":0,"platform":"1","version":"v"}]}}',
                  others: 2, count: 1, local: "" },
                { tag: "online missing", json: '{"code":200,"data":{"list":[' +
                  '{"device_id":"share-test-machine-0001","id":7,"model":"Me","platform":"3"},' +
                  '{"device_id":"b","id":8,"model":"B","platform":"2"}]}}',
                  others: 1, count: 0, local: "Me" }
            ]
        }
        function test_standInLists(data) {
            TestSupport.setActiveApi(TestSupport.standIn(data.json))
            openPage()
            const c = page.controller
            compare(c.others.length, data.others)
            compare(c.connectedCount, data.count)
            compare(c.local.model, data.local)
            compare(findIn(find("localDeviceCard"), "deviceModel").text, data.local)
            if (!data.count)
                compare(findIn(find("localDeviceCard"), "deviceStatus").text, "未连接")
        }

        function test_unbindRefreshesList() {
            openPage()
            const i = otherIndex("Office PC")
            verify(i >= 0)
            const id = page.controller.others[i].id
            find("otherDevices").positionViewAtIndex(i, ListView.Contain)
            const lists = Service.requestCount("GET", "/api/user/device")
            const deletes = Service.requestCount("DELETE", "/api/user/device")
            click("deviceUnbind_" + id)
            waitFor("deviceConfirm")
            compare(find("deviceConfirmText").text, "确认解绑这个设备？")
            // Cancel closes and sends nothing.
            click("deviceConfirmCancel")
            waitGone("deviceConfirm")
            compare(Service.requestCount("DELETE", "/api/user/device"), deletes)

            click("deviceUnbind_" + id)
            waitFor("deviceConfirm")
            const ok = find("deviceConfirmOk")
            mouseClick(ok)
            mouseClick(ok)
            waitGone("deviceConfirm")
            tryVerify(() => Service.requestCount("GET", "/api/user/device") === lists + 1)
            compare(Service.requestCount("DELETE", "/api/user/device"), deletes + 1)
            tryVerify(() => page.controller.others.every(d => d.id !== id))
        }

        function test_refusedUnbindKeepsList() {
            openPage()
            const before = JSON.stringify(page.controller.others)
            const id = page.controller.others[0].id
            click("deviceUnbind_" + id)
            waitFor("deviceConfirm")
            TestSupport.setActiveApi(TestSupport.standIn('{"code":404,"msg":"设备不存在","data":{}}'))
            click("deviceConfirmOk")
            waitToast("设备不存在")
            waitGone("deviceConfirm")
            compare(JSON.stringify(page.controller.others), before)
        }

        function test_screenshots() {
            openPage()
            screenshot("device_zh")
            LocaleProvider.setLocale("en")
            tryCompare(find("deviceUnbind_" + page.controller.others[0].id), "text", "Unbind")
            screenshot("device_en")
            click("deviceUnbind_" + page.controller.others[0].id)
            waitFor("deviceConfirm")
            compare(find("deviceConfirmText").text, "Are you sure to unbind this device?")
            screenshot("device_confirm_en")
            click("deviceConfirmCancel")
        }
    }
}
