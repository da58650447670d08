<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>ChartBar</name>
    <message>
        <location filename="../qml/components/chart/ChartBar.qml" line="26" />
        <source>流量统计图</source>
        <translation>Traffic chart</translation>
    </message>
    <message>
        <location filename="../qml/components/chart/ChartBar.qml" line="37" />
        <source>上传</source>
        <translation>Upload</translation>
    </message>
    <message>
        <location filename="../qml/components/chart/ChartBar.qml" line="37" />
        <source>下载</source>
        <translation>Download</translation>
    </message>
</context>
<context>
    <name>HomePC</name>
    <message>
        <location filename="../qml/page/home_pc/HomePC.qml" line="68" />
        <source>已连接</source>
        <translation>Connected</translation>
    </message>
    <message>
        <location filename="../qml/page/home_pc/HomePC.qml" line="68" />
        <source>未连接</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <location filename="../qml/page/home_pc/HomePC.qml" line="81" />
        <source>断开中…</source>
        <translation>Disconnecting…</translation>
    </message>
    <message>
        <location filename="../qml/page/home_pc/HomePC.qml" line="81" />
        <source>正在连接…</source>
        <translation>Connecting…</translation>
    </message>
    <message>
        <location filename="../qml/page/home_pc/HomePC.qml" line="82" />
        <source>点击断开</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <location filename="../qml/page/home_pc/HomePC.qml" line="82" />
        <source>点击连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <location filename="../qml/page/home_pc/HomePC.qml" line="144" />
        <source>自动匹配最快路线</source>
        <translation>Auto-select Route</translation>
    </message>
    <message>
        <location filename="../qml/page/home_pc/HomePC.qml" line="216" />
        <source>信号强度 %1</source>
        <translation>Signal strength %1</translation>
    </message>
    <message>
        <location filename="../qml/page/home_pc/HomePC.qml" line="227" />
        <source>已选择</source>
        <translation>Selected</translation>
    </message>
    <message>
        <location filename="../qml/page/home_pc/HomePC.qml" line="227" />
        <source>未选择</source>
        <translation>Not selected</translation>
    </message>
</context>
<context>
    <name>MenuDark</name>
    <message>
        <location filename="../qml/route/MenuDark.qml" line="17" />
        <source>首页</source>
        <translation>Home</translation>
    </message>
    <message>
        <location filename="../qml/route/MenuDark.qml" line="18" />
        <source>设备</source>
        <translation>Device</translation>
    </message>
    <message>
        <location filename="../qml/route/MenuDark.qml" line="19" />
        <source>分享</source>
        <translation>Share</translation>
    </message>
    <message>
        <location filename="../qml/route/MenuDark.qml" line="20" />
        <source>订单历史</source>
        <translation>Order</translation>
    </message>
    <message>
        <location filename="../qml/route/MenuDark.qml" line="21" />
        <source>我的账户</source>
        <translation>My Account</translation>
    </message>
    <message>
        <location filename="../qml/route/MenuDark.qml" line="22" />
        <source>在线客服</source>
        <translation>Online Service</translation>
    </message>
    <message>
        <location filename="../qml/route/MenuDark.qml" line="23" />
        <source>关于我们</source>
        <translation>About Us</translation>
    </message>
    <message>
        <location filename="../qml/route/MenuDark.qml" line="24" />
        <source>语言设置</source>
        <translation>Language settings</translation>
    </message>
    <message>
        <location filename="../qml/route/MenuDark.qml" line="83" />
        <source>到期时间</source>
        <translation>Expire on</translation>
    </message>
    <message>
        <location filename="../qml/route/MenuDark.qml" line="83" />
        <source>您还不是VIP</source>
        <translation>You are not VIP yet</translation>
    </message>
    <message>
        <location filename="../qml/route/MenuDark.qml" line="101" />
        <source>续费</source>
        <translation>Renew</translation>
    </message>
    <message>
        <location filename="../qml/route/MenuDark.qml" line="101" />
        <source>开通VIP会员</source>
        <translation>Subscription</translation>
    </message>
    <message>
        <location filename="../qml/route/MenuDark.qml" line="192" />
        <source>获VIP时长</source>
        <translation>Get VIP Duration</translation>
    </message>
    <message>
        <location filename="../qml/route/MenuDark.qml" line="215" />
        <source>当前版本：</source>
        <translation>Current version:</translation>
    </message>
    <message>
        <location filename="../qml/route/MenuDark.qml" line="226" />
        <source>更新</source>
        <translation>Upgrade</translation>
    </message>
</context>
<context>
    <name>PcHeader</name>
    <message>
        <location filename="../qml/route/PcHeader.qml" line="33" />
        <source>产品标志</source>
        <translation>Product logo</translation>
    </message>
    <message>
        <location filename="../qml/route/PcHeader.qml" line="64" />
        <source>推荐</source>
        <translation>REC</translation>
    </message>
    <message>
        <location filename="../qml/route/PcHeader.qml" line="73" />
        <source>通知</source>
        <translation>Notify</translation>
    </message>
    <message>
        <location filename="../qml/route/PcHeader.qml" line="105" />
        <source>账户</source>
        <translation>Account</translation>
    </message>
    <message>
        <location filename="../qml/route/PcHeader.qml" line="143" />
        <source>头像</source>
        <translation>Avatar</translation>
    </message>
    <message>
        <location filename="../qml/route/PcHeader.qml" line="165" />
        <source>登录</source>
        <translation>Sign In</translation>
    </message>
    <message>
        <location filename="../qml/route/PcHeader.qml" line="173" />
        <source>注册</source>
        <translation>Sign Up</translation>
    </message>
    <message>
        <location filename="../qml/route/PcHeader.qml" line="202" />
        <source>限时抢终生免费使用权！</source>
        <translation>Limited time grab lifetime free usage rights!</translation>
    </message>
</context>
<context>
    <name>PcMembershipTag</name>
    <message>
        <location filename="../qml/route/PcMembershipTag.qml" line="10" />
        <source>SVIP会员</source>
        <translation>SVIP</translation>
    </message>
    <message>
        <location filename="../qml/route/PcMembershipTag.qml" line="11" />
        <source>VIP会员</source>
        <translation>VIP</translation>
    </message>
    <message>
        <location filename="../qml/route/PcMembershipTag.qml" line="11" />
        <source>免费会员</source>
        <translation>Free Membership</translation>
    </message>
</context>
<context>
    <name>StatisticsCard</name>
    <message>
        <location filename="../qml/route/StatisticsCard.qml" line="39" />
        <source>已用流量</source>
        <translation>Used traffic</translation>
    </message>
    <message>
        <location filename="../qml/route/StatisticsCard.qml" line="49" />
        <source>总流量</source>
        <translation>Total traffic</translation>
    </message>
    <message>
        <location filename="../qml/route/StatisticsCard.qml" line="72" />
        <source>下载</source>
        <translation>Download</translation>
    </message>
    <message>
        <location filename="../qml/route/StatisticsCard.qml" line="72" />
        <source>上传</source>
        <translation>Upload</translation>
    </message>
    <message>
        <location filename="../qml/route/StatisticsCard.qml" line="102" />
        <source>我的账户</source>
        <translation>My Account</translation>
    </message>
</context>
<context>
    <name>TrayManager</name>
    <message>
        <location filename="../src/ui/shell/tray_manager.cpp" line="30" />
        <source>仪表盘</source>
        <translation>Dashboard</translation>
    </message>
    <message>
        <location filename="../src/ui/shell/tray_manager.cpp" line="31" />
        <source>断开连接</source>
        <translation>Disonnect</translation>
    </message>
    <message>
        <location filename="../src/ui/shell/tray_manager.cpp" line="31" />
        <source>连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <location filename="../src/ui/shell/tray_manager.cpp" line="34" />
        <source>退出软件</source>
        <translation>Exit</translation>
    </message>
</context>
</TS>