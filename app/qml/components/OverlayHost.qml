import QtQuick
import QtQuick.Controls
import Brevane

// The window's overlay: draws toasts (DFToast), modal dialogs (DFModal, PcModals) and the region picker,
// and answers the UI port's requests. One per window, filling it.
Item {
    id: host
    objectName: "overlayHost"
    anchors.fill: parent
    z: 1000

    property Item currentToast: null
    // Toasts go on the window's popup layer, above every dialog and barrier, so a message raised from
    // inside a dialog is seen; without a window (never in the product) they stay on the host. A toast takes
    // no input: presses go to the dialog under it.
    readonly property Item toastLayer: Overlay.overlay ? Overlay.overlay : host
    property var frames: []
    property var currentPicker: null
    // Whether the UI port's toasts, sign-in requests and questions are handled here.
    property bool followUiPort: true
    // Called when an operation asks for the sign-in dialog; the default opens PcModals' "login" dialog.
    property var onLoginRequested: function () { PcModals.loginModal() }

    function showToast(text, duration) {
        if (currentToast) {
            currentToast.visible = false
            currentToast.destroy()
        }
        currentToast = toastComponent.createObject(host.toastLayer, { text: text, seconds: duration, z: 1000000, enabled: false })
    }

    function showModal(content, width, props, barrierColor) {
        const frame = frameComponent.createObject(host, {
            requestedWidth: width,
            barrierColor: barrierColor && barrierColor.length ? barrierColor : Theme.color("barrier")
        })
        frame.load(content, props || {})
        frames = frames.concat([frame])
        frame.open()
        return frame
    }

    function isInside(item, ancestor) {
        for (let p = item; p; p = p.parent)
            if (p === ancestor)
                return true
        return false
    }

    function closeModal(item) {
        for (let i = frames.length - 1; i >= 0; --i) {
            const f = frames[i]
            if (!item || isInside(item, f.contentItem)) {
                f.close()
                if (item)
                    return
            }
        }
    }

    function forget(frame) {
        frames = frames.filter(f => f !== frame)
    }

    Connections {
        target: DFToast
        function onRequested(text, duration) { host.showToast(text, duration) }
    }
    Connections {
        target: DFModal
        function onShowRequested(content, width, props, barrierColor) { host.showModal(content, width, props, barrierColor) }
        function onCloseRequested(item) { host.closeModal(item) }
    }
    Connections {
        target: PcModals
        function onModalRequested(url, width, props, barrierColor) { host.showModal(url, width, props, barrierColor) }
        function onCheckCountryRequested(token, countries, chinese, currentCode) {
            const picker = pickerComponent.createObject(host, {
                token: token, countries: countries, chinese: chinese, currentCode: currentCode
            })
            host.currentPicker = picker
            picker.open()
        }
    }
    Connections {
        target: UiPort
        enabled: host.followUiPort
        function onLoginRequested() { host.onLoginRequested() }
        function onQuestionAsked(id, kind, args) { PcModals.ask(id, kind, args) }
    }

    Component {
        id: toastComponent
        DFToastView {}
    }

    Component {
        id: frameComponent
        DFModalFrame {
            onClosed: {
                host.forget(this)
                destroy()
            }
        }
    }

    Component {
        id: pickerComponent
        CheckCountry {
            onClosed: destroy()
        }
    }
}
