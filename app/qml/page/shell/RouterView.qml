import QtQuick
import QtQuick.Controls
import Brevane

// Shows the router's pages of one layer ("top": the window's screens; "shell": the pages inside the desktop
// shell). It never decides: on every change it asks Router.syncPlan how to reach the router's pages.
StackView {
    id: view
    property string routeLayer: "top"
    // The shell's pages cross-fade both ways; the top level keeps the toolkit's default page change.
    property bool crossFade: false
    property var ids: []

    function pageProps(page) {
        return { path: page.path, extra: page.extra, source: page.url }
    }

    function sync() {
        const plan = Router.syncPlan(routeLayer, ids)
        switch (plan.action) {
        case "push":
            view.push(pageComponent, pageProps(plan.page))
            ids = ids.concat([plan.page.id])
            break
        case "pop":
            view.pop()
            ids = ids.slice(0, ids.length - 1)
            break
        case "popTo":
            view.pop(view.get(plan.depth - 1))
            ids = ids.slice(0, plan.depth)
            break
        case "replace":
            view.replace(pageComponent, pageProps(plan.page))
            ids = ids.slice(0, ids.length - 1).concat([plan.page.id])
            break
        case "reset": {
            const pages = plan.pages
            view.clear(StackView.Immediate)
            const next = []
            for (let i = 0; i < pages.length; ++i) {
                view.push(pageComponent, pageProps(pages[i]), StackView.Immediate)
                next.push(pages[i].id)
            }
            ids = next
            break
        }
        default:
            break
        }
    }

    Connections {
        target: Router
        function onChanged() { view.sync() }
    }
    Component.onCompleted: sync()

    Component {
        id: pageComponent
        RoutePage {}
    }

    readonly property Transition fadeIn: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Router.shellFadeMs; easing.type: Easing.InOutQuad }
    }
    readonly property Transition fadeOut: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Router.shellFadeMs; easing.type: Easing.InOutQuad }
    }

    Binding { target: view; property: "pushEnter"; value: view.fadeIn; when: view.crossFade }
    Binding { target: view; property: "pushExit"; value: view.fadeOut; when: view.crossFade }
    Binding { target: view; property: "popEnter"; value: view.fadeIn; when: view.crossFade }
    Binding { target: view; property: "popExit"; value: view.fadeOut; when: view.crossFade }
    Binding { target: view; property: "replaceEnter"; value: view.fadeIn; when: view.crossFade }
    Binding { target: view; property: "replaceExit"; value: view.fadeOut; when: view.crossFade }
}
